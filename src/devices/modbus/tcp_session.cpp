/*
 * Carries one Modbus request and its reply at a time over a non-blocking socket. A connect that
 * doesn't complete at once is settled by finish_connect; after that each send builds a frame and
 * hands it to send_frame, which stores the request's first 12 bytes and the expected reply length.
 * receive then collects bytes across as many calls as it takes and lets check_reply compare the
 * finished reply with the stored request. There is a single request and reply buffer, so a new
 * request must wait until receive has returned a value or abandon was called.
 */
#include "devices/modbus/tcp_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <modbus/modbus.h>

namespace tavrix::devices::modbus {
namespace {

// Counting from 0, byte 7 is the function code and byte 8 the byte count of a read or the code of
// an exception, which is why kHeader and kHeader + 1 index the replies below.
constexpr std::size_t kHeader = 7;  // transaction, protocol, length, unit

std::uint8_t hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t lo(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
bool bit_function(std::uint8_t fc) { return fc == 1 || fc == 2; }

// The data bytes a read of `count` items answers with.
std::size_t data_bytes(std::uint8_t fc, std::uint16_t count) {
  // Bits are packed eight to a byte and rounded up: 10 coils take 2 bytes, 10 registers take 20.
  return bit_function(fc) ? (count / 8) + (count % 8 ? 1 : 0) : std::size_t{count} * 2;
}

}  // namespace

TcpSession::~TcpSession() { close(); }

short TcpSession::events() const {
  // A closed session asks for no events, so the polling loop leaves it out and never polls
  // descriptor -1.
  if (fd_ < 0) return 0;
  if (connecting_) return POLLOUT;
  return awaiting_ ? POLLIN : 0;
}

bool TcpSession::begin_connect(const TcpEndpoint& endpoint) {
  // Drops a previous connection first, so its descriptor isn't leaked and its flags don't carry
  // over.
  close();
  sockaddr_storage address{};
  socklen_t length = 0;
  // A colon can only occur in an IPv6 address here, as the port is held separately. inet_pton
  // takes numeric addresses only, so a host name fails with EINVAL.
  const bool v6 = endpoint.host.find(':') != std::string::npos;
  if (v6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&address);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(endpoint.port);
    if (::inet_pton(AF_INET6, endpoint.host.c_str(), &a->sin6_addr) != 1) {
      // inet_pton leaves errno alone for malformed text, so it is set here to keep the promise of
      // a meaningful errno.
      errno = EINVAL;
      return false;
    }
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&address);
    a->sin_family = AF_INET;
    a->sin_port = htons(endpoint.port);
    if (::inet_pton(AF_INET, endpoint.host.c_str(), &a->sin_addr) != 1) {
      errno = EINVAL;
      return false;
    }
    length = sizeof *a;
  }
  fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  // Requests are small and each waits for its answer: send them at once, as libmodbus does.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  tid_ = 0;
  // An immediate success leaves connecting_ false, so the caller has to ask connecting() whether
  // finish_connect is still due.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0) return true;
  if (errno == EINPROGRESS) {
    connecting_ = true;
    return true;
  }
  // close() may overwrite errno, so the cause of the failure is kept across it.
  const int err = errno;
  close();
  errno = err;
  return false;
}

int TcpSession::finish_connect() {
  int err = 0;
  socklen_t len = sizeof err;
  // The outcome of a non-blocking connect is held in SO_ERROR; becoming writable alone doesn't
  // mean that it succeeded.
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  connecting_ = false;
  if (err != 0) close();
  return err;
}

int TcpSession::send_request(std::uint8_t unit, std::uint8_t fc, std::uint16_t address,
                             std::uint16_t count_or_value) {
  // Refused before anything is sent, so the connection stays usable. The limits also keep the
  // reply within reply_: 125 registers answer with 9 + 250 = 259 bytes.
  if (fc <= 4 && count_or_value > (bit_function(fc) ? MODBUS_MAX_READ_BITS : MODBUS_MAX_READ_REGISTERS))
    return EMBMDATA;
  // A coil is switched on by 0xFF00 and off by 0; other functions send the number as it is.
  const std::uint16_t field = fc == 5 ? (count_or_value != 0 ? 0xFF00 : 0) : count_or_value;
  // Steps 65535 to 0. A new number for each request is what lets check_reply tell a late reply
  // from the current one.
  tid_ = tid_ < UINT16_MAX ? tid_ + 1 : 0;
  const std::uint8_t req[12] = {hi(tid_), lo(tid_), 0, 0, 0, 6, unit, fc, hi(address), lo(address), hi(field),
                                lo(field)};
  // The whole reply the request calls for; shortened once its function code and byte count
  // say otherwise (an exception, a short read).
  return send_frame(req, sizeof req, fc <= 4 ? kHeader + 2 + data_bytes(fc, count_or_value) : sizeof req);
}

int TcpSession::send_write(std::uint8_t unit, std::uint16_t address, const EncodedWrite& write) {
  // Must come before words[0] is read below.
  if (write.words.empty()) return EMBMDATA;
  if (write.fc == 5 || write.fc == 6) return send_request(unit, write.fc, address, write.words[0]);
  // The register limit also keeps the one-byte byte count from overflowing: 123 registers make
  // 246.
  if (write.fc != 16 || write.words.size() > MODBUS_MAX_WRITE_REGISTERS) return EMBMDATA;
  const auto count = static_cast<std::uint16_t>(write.words.size());
  // Counts the bytes after the length field itself. Two registers give 11, for a frame of 6 + 11 =
  // 17 bytes.
  const auto length = static_cast<std::uint16_t>(7 + 2 * count);  // unit, fc, address, quantity, byte count, data
  tid_ = tid_ < UINT16_MAX ? tid_ + 1 : 0;
  std::vector<std::uint8_t> frame = {hi(tid_),     lo(tid_),      0,         0,         hi(length), lo(length), unit,
                                     16,           hi(address),   lo(address), hi(count), lo(count),
                                     static_cast<std::uint8_t>(2 * count)};
  for (const std::uint16_t w : write.words) {
    frame.push_back(hi(w));
    frame.push_back(lo(w));
  }
  // The answer echoes the address and quantity: 12 bytes, as for a single write.
  return send_frame(frame.data(), frame.size(), sizeof request_);
}

// The frame must hold at least 12 bytes, since that many are copied whatever length says. The
// reply state is reset only once the whole frame has gone out, so a failed send doesn't start a
// wait for an answer.
int TcpSession::send_frame(const std::uint8_t* frame, std::size_t length, std::size_t reply_length) {
  std::copy(frame, frame + sizeof request_, request_);
  // MSG_NOSIGNAL turns a write to a connection the peer has closed into EPIPE; otherwise SIGPIPE
  // could end the process.
  const ssize_t sent = ::send(fd_, frame, length, MSG_NOSIGNAL);
  if (sent == -1) return errno;
  if (sent != static_cast<ssize_t>(length)) return EMBBADDATA;
  awaiting_ = true;
  sized_ = false;
  got_ = 0;
  want_ = std::min(reply_length, sizeof reply_);
  return 0;
}

std::optional<int> TcpSession::receive(std::vector<std::uint16_t>& out) {
  out.clear();
  while (got_ < want_) {
    const ssize_t n = ::recv(fd_, reply_ + got_, want_ - got_, 0);
    // The peer closed the connection. The descriptor stays open here; closing it is left to the
    // caller.
    if (n == 0) {
      awaiting_ = false;
      return ECONNRESET;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      // Nothing more has arrived yet. awaiting_ stays true and got_ keeps its place, so events()
      // still asks for POLLIN and the next call resumes here.
      if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
      awaiting_ = false;
      return errno;
    }
    got_ += static_cast<std::size_t>(n);
    if (!sized_ && got_ >= kHeader + 2) {
      // The length as libmodbus reads it: the header and function code, then the part the
      // function code calls for, then the data the byte count announces.
      sized_ = true;
      const std::uint8_t f = reply_[kHeader];
      const std::size_t meta = f == 5 || f == 6 || f == 15 || f == 16 ? 4 : f == 22 ? 6 : 1;
      const std::size_t data = f <= 4 || f == 17 || f == 23 ? reply_[kHeader + 1] : 0;
      // A read of 10 registers gives 7 + 1 + 1 + 20 = 29, a write 7 + 1 + 4 = 12. An exception has
      // a function code of 0x80 or more, so it gets 9 and the loop doesn't wait for data that will
      // never come.
      want_ = kHeader + 1 + meta + data;
      // The announced byte count comes from the peer and may be up to 255, which would need 264
      // bytes; more than 251 doesn't fit reply_.
      if (want_ > sizeof reply_) {
        awaiting_ = false;
        return EMBBADDATA;
      }
    }
  }
  got_ = std::min(got_, want_);  // a reply shorter than the one asked for, read in one go
  awaiting_ = false;
  return check_reply(out);
}

// libmodbus's checks, in its order.
int TcpSession::check_reply(std::vector<std::uint16_t>& out) const {
  const std::uint8_t* rsp = reply_;
  const std::uint8_t fc = request_[kHeader];
  // The transaction number must match, so a reply that belongs to an earlier request is refused
  // here.
  if (rsp[0] != request_[0] || rsp[1] != request_[1] || (rsp[2] != 0 && rsp[3] != 0)) return EMBBADDATA;
  const std::uint8_t function = rsp[kHeader];
  if (function >= 0x80) {
    // For a request with fc 3, the reply 0x83 with code 2 becomes MODBUS_ENOBASE + 2. A wrong
    // length, another function or an unknown code gives EMBBADEXC instead.
    return got_ == kHeader + 2 && function - 0x80 == fc && rsp[kHeader + 1] < MODBUS_EXCEPTION_MAX
               ? MODBUS_ENOBASE + rsp[kHeader + 1]
               : EMBBADEXC;
  }
  if (function != fc) return EMBBADDATA;
  if (fc == 5 || fc == 6 || fc == 16) {
    // The answer to a write echoes its address and value (fc 16: its quantity).
    return got_ == sizeof request_ && std::equal(rsp + kHeader, rsp + sizeof request_, request_ + kHeader)
               ? 0
               : EMBBADDATA;
  }
  const std::uint16_t count = static_cast<std::uint16_t>((request_[10] << 8) | request_[11]);
  const std::size_t bytes = data_bytes(fc, count);
  const std::size_t announced = rsp[kHeader + 1];
  if (got_ != kHeader + 2 + bytes || (bit_function(fc) ? announced != bytes : announced / 2 != count))
    return EMBBADDATA;
  const std::uint8_t* data = rsp + kHeader + 2;
  // Sized only after all checks have passed, so out stays empty, as receive left it, on an error.
  out.resize(count);
  if (bit_function(fc)) {
    // The first item is the lowest bit of the first byte: item 9 is bit 1 of data[1].
    for (std::size_t i = 0; i < count; ++i) out[i] = (data[i / 8] >> (i % 8)) & 1;
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint16_t>((data[2 * i] << 8) | data[2 * i + 1]);
  }
  return 0;
}

// Keeps the connection open. The drain takes only what has already arrived; a reply that comes
// later is left to the transaction check in check_reply.
void TcpSession::abandon() {
  awaiting_ = false;
  if (fd_ < 0 || connecting_) return;
  std::uint8_t sink[512];
  while (::recv(fd_, sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
}

// May be called repeatedly, and the destructor relies on that. Clearing both flags makes events()
// return 0 and stops an old wait from carrying into the next connection.
void TcpSession::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  awaiting_ = false;
}

}  // namespace tavrix::devices::modbus
