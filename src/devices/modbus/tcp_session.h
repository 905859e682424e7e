// TcpSession: one Modbus TCP connection driven without blocking, so that one thread can keep
// many devices busy at once. The caller polls fd() for events() and calls the matching step;
// time-outs are the caller's. Requests, reply checks and error codes are libmodbus's (errno
// values, EMB* included), so results read as they do from the blocking client.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "devices/modbus/modbus_client.h"
#include "devices/modbus/value_encoding.h"

namespace tavrix::devices::modbus {

class TcpSession {
 public:
  TcpSession() = default;
  ~TcpSession();
  TcpSession(const TcpSession&) = delete;
  TcpSession& operator=(const TcpSession&) = delete;

  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  bool connecting() const { return connecting_; }
  // POLLOUT while connecting, POLLIN while a reply is awaited, else 0.
  short events() const;

  // Starts a non-blocking connect; false (closed, errno set) when it fails at once.
  bool begin_connect(const TcpEndpoint& endpoint);
  // After the socket became writable: 0 when connected, else the errno (and closed).
  int finish_connect();

  // fc 1-4 read `count` items at `address`; fc 5 writes the coil `value` != 0, fc 6 the
  // register. 0 when the request went out, else an errno (EMBMDATA for too many items).
  int send_request(std::uint8_t unit, std::uint8_t fc, std::uint16_t address, std::uint16_t count_or_value);
  // An encoded write: fc 5 and 6 as above, fc 16 with all its registers in one request.
  int send_write(std::uint8_t unit, std::uint16_t address, const EncodedWrite& write);
  // Takes what has arrived of the reply: nullopt while it is incomplete, else 0 with `out`
  // filled (one 0/1 per bit for fc 1 and 2, the words for 3 and 4, nothing for writes) or the
  // errno the reply gives.
  std::optional<int> receive(std::vector<std::uint16_t>& out);
  // Forgets the request awaited and discards what the socket holds, so that a late reply is not
  // read as the answer to the next request.
  void abandon();
  void close();

 private:
  int check_reply(std::vector<std::uint16_t>& out) const;
  int send_frame(const std::uint8_t* frame, std::size_t length, std::size_t reply_length);

  int fd_ = -1;
  bool connecting_ = false;
  bool awaiting_ = false;
  bool sized_ = false;
  std::uint16_t tid_ = 0;
  std::uint8_t request_[12]{};  // the request up to its quantity or value: what a reply is checked against
  std::uint8_t reply_[260]{};  // MODBUS_TCP_MAX_ADU_LENGTH
  std::size_t got_ = 0;
  std::size_t want_ = 0;
};

}  // namespace tavrix::devices::modbus
