// The Modbus client the engine speaks through: one open connection (ModbusLink) and the way to
// open one (Connector). The libmodbus implementation is the production one; the port loop only
// sees these interfaces.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace tavrix::devices::modbus {

// How one request ended; a device's exception reply is told apart from a broken transport.
struct IoResult {
  enum class Kind { kOk, kException, kTransport, kTimeout };
  Kind kind = Kind::kOk;
  std::string description;  // empty for kOk
  bool ok() const { return kind == Kind::kOk; }
};

// What an errno of a Modbus request means (EMB* codes included): the kind and libmodbus's text.
IoResult io_result_of(int err);

struct SerialSettings {
  std::uint32_t baud_rate = 9600;
  int data_bits = 8;
  int stop_bits = 1;
  char parity = 'N';  // 'N', 'E' or 'O'
  bool operator==(const SerialSettings&) const = default;
};

// A numeric socket address: "a.b.c.d:port" or "[v6]:port". Host names are not accepted.
struct TcpEndpoint {
  std::string host;  // without brackets
  std::uint16_t port = 0;
};
std::optional<TcpEndpoint> parse_tcp_endpoint(std::string_view text);

// Serial when the trimmed, lower-cased text begins with "com" or "/dev/".
bool is_serial_port(std::string_view port);

class ModbusLink {
 public:
  virtual ~ModbusLink() = default;  // disconnects
  virtual void set_slave(std::uint8_t unit_id) = 0;
  // fc 1 and 2 fill `out` with 0 or 1 per bit, fc 3 and 4 with the words.
  virtual IoResult read(std::uint8_t fc, std::uint16_t offset, std::uint16_t count,
                        std::chrono::milliseconds timeout, std::vector<std::uint16_t>& out) = 0;
  virtual IoResult write_coil(std::uint16_t address, bool on, std::chrono::milliseconds timeout) = 0;
  virtual IoResult write_register(std::uint16_t address, std::uint16_t value,
                                  std::chrono::milliseconds timeout) = 0;
  // fc 16: the registers of one value in one request, so the device never holds half of it.
  virtual IoResult write_registers(std::uint16_t address, const std::vector<std::uint16_t>& values,
                                   std::chrono::milliseconds timeout) = 0;
};

class Connector {
 public:
  virtual ~Connector() = default;
  // Error text: the serial layer's description.
  virtual Result<std::unique_ptr<ModbusLink>> open_serial(const std::string& device,
                                                          const SerialSettings& settings) = 0;
  virtual Result<std::unique_ptr<ModbusLink>> connect_tcp(const TcpEndpoint& endpoint,
                                                          std::chrono::milliseconds timeout) = 0;
};

// libmodbus. A serial line has one owner at a time: the open takes an exclusive flock on the
// device, so a second opener (another loop, the tag discovery) is refused instead of sharing
// the wire and mixing frames.
class LibmodbusConnector final : public Connector {
 public:
  Result<std::unique_ptr<ModbusLink>> open_serial(const std::string& device,
                                                  const SerialSettings& settings) override;
  Result<std::unique_ptr<ModbusLink>> connect_tcp(const TcpEndpoint& endpoint,
                                                  std::chrono::milliseconds timeout) override;
};

}  // namespace tavrix::devices::modbus
