#include "devices/modbus/write_entry.h"

#include <cmath>

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/value_decoding.h"

namespace tavrix::devices::modbus {
bool coil_state(double value) { return value > 0; }

std::uint16_t register_word(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::uint16_t>(std::trunc(std::clamp(value, 0.0, 65535.0)));
}

Status native_modbus_write(std::string_view port, std::uint8_t slave, std::uint8_t fc,
                           std::uint16_t address, double value, const WriteOptions& options) {
  if (is_serial_port(port)) {
    engine_line(fmt::format("Queueing RTU write: port={} slave={} fc={} addr={} val={}", port, slave, fc,
                            address, core::shortest_decimal(value)));
    auto ticket = options.writes->push(std::string(core::trim(port)), slave, fc, address, value);
    return options.writes->wait(ticket, std::chrono::steady_clock::now() + options.answer_wait);
  }

  auto endpoint = parse_tcp_endpoint(port);
  if (!endpoint) return make_error(kInvalidPortText);
  auto link = options.connector->connect_tcp(*endpoint, options.tcp_connect_timeout);
  if (!link) return make_error(kTcpConnectFailedText);
  (*link)->set_slave(slave);
  IoResult r;
  if (fc == 5) {
    r = (*link)->write_coil(address, coil_state(value), options.tcp_write_timeout);
  } else if (fc == 6) {
    r = (*link)->write_register(address, register_word(value), options.tcp_write_timeout);
  } else {
    return make_error(kUnsupportedWriteFcText);
  }
  if (!r.ok()) return make_error(kTcpWriteFailedText);
  return {};
}

}  // namespace tavrix::devices::modbus
