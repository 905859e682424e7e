/*
 * Carries one write from request members to the device. requested_write_value checks the JSON
 * members and fills a WriteValue; native_modbus_write encodes it and then either queues it for a
 * serial port and waits for the answer, or opens a TCP link and sends it through send_write. Both
 * roads return the number computed by the encoding, not one read back from the device.
 */
#include "devices/modbus/write_entry.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/value_decoding.h"

namespace tavrix::devices::modbus {

IoResult send_write(ModbusLink& link, std::uint16_t address, const EncodedWrite& write,
                    std::chrono::milliseconds timeout) {
  // encode_write yields only 5, 6 or 16 and at least one word with each, so at(0) finds its word;
  // an EncodedWrite built elsewhere must keep to the same rule or at(0) throws.
  switch (write.fc) {
    case 5:
      return link.write_coil(address, write.words.at(0) != 0, timeout);
    case 6:
      return link.write_register(address, write.words.at(0), timeout);
    case 16:
      return link.write_registers(address, write.words, timeout);
    default:
      return {IoResult::Kind::kTransport, kUnsupportedWriteFcText};
  }
}

Result<WriteValue> requested_write_value(const nlohmann::json& value, const nlohmann::json& data_type,
                                         const nlohmann::json& byte_order, const nlohmann::json& tag,
                                         std::uint16_t address) {
  WriteValue out(0);
  // The tag is read before the value is checked, so that a refusal can name it. A number sent as
  // text, such as "12", is refused too.
  if (tag.is_string()) out.tag = tag.get<std::string>();
  if (!value.is_number()) {
    return make_error(fmt::format(fmt::runtime(kNotANumberText), write_subject(out.tag, address),
                                  value.is_null() ? std::string("no value") : value.dump()));
  }
  out.value = value.get<double>();
  if (data_type.is_string()) out.data_type = data_type.get<std::string>();
  if (byte_order.is_string()) out.byte_order = byte_order.get<std::string>();
  return out;
}

Result<double> native_modbus_write(std::string_view port, std::uint8_t slave, std::uint8_t fc,
                                   std::uint16_t address, const WriteValue& value, const WriteOptions& options) {
  auto encoded = encode_write(fc, address, value);
  if (!encoded) return make_error(encoded.error());
  // Taken before the serial branch moves the encoded write into the queue.
  const double written = encoded->value;

  if (is_serial_port(port)) {
    engine_line(fmt::format("Queueing RTU write: port={} slave={} fc={} addr={} val={}", port, slave, encoded->fc,
                            address, core::shortest_decimal(written)));
    // The queue entry carries the trimmed port name, so blanks around a configured name do not
    // make it a different port.
    auto ticket = options.writes->push(std::string(core::trim(port)), slave, address, std::move(encoded.value()));
    auto answer = options.writes->wait(ticket, std::chrono::steady_clock::now() + options.answer_wait);
    if (!answer) return make_error(answer.error());
    return written;
  }

  auto endpoint = parse_tcp_endpoint(port);
  if (!endpoint) return make_error(kInvalidPortText);
  auto link = options.connector->connect_tcp(*endpoint, options.tcp_connect_timeout);
  if (!link) return make_error(kTcpConnectFailedText);
  (*link)->set_slave(slave);
  if (!send_write(**link, address, *encoded, options.tcp_write_timeout).ok()) return make_error(kTcpWriteFailedText);
  return written;
}

}  // namespace tavrix::devices::modbus
