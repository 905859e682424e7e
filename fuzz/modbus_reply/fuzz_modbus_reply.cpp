// Modbus decoding as the engine does it. The first byte picks the input:
//   0: the polling plan reply (GET /api/rtu-blocks), a NUL, then the device's words (big-endian
//      pairs): every decoded block is decoded against those words (decode_block);
//   1: the serial settings reply (GET /api/configs), each port's settings looked up;
//   2: one tag's registers: data type, byte order, words, then its read expression text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expr/tag_expr.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/port_loop.h"
#include "devices/modbus/reply_decoding.h"
#include "devices/modbus/value_decoding.h"

namespace modbus = tavrix::devices::modbus;

namespace {

std::vector<std::uint16_t> words_of(std::string_view bytes) {
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    words.push_back(static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[i]) << 8) |
                                               static_cast<std::uint8_t>(bytes[i + 1])));
  }
  return words;
}

void plan(std::string_view input) {
  const std::size_t nul = input.find('\0');
  const std::string_view body = input.substr(0, nul);
  auto blocks = modbus::decode_blocks_reply(body);
  if (!blocks) return;
  const auto words = words_of(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));
  for (const auto& block : *blocks) {
    (void)modbus::decode_block(block, words);
    (void)modbus::is_serial_port(block.port);
    (void)modbus::parse_tcp_endpoint(block.port);
  }
}

void configs(std::string_view input) {
  auto configs = modbus::decode_configs_reply(input);
  if (!configs) return;
  for (const auto& c : *configs) (void)modbus::serial_settings_for(c.port, *configs);
}

void registers(std::string_view input) {
  static const char* const kTypes[] = {"Int16", "UInt16", "Int32", "Float32", "int16", ""};
  static const char* const kOrders[] = {"ABCD", "CDAB", "BADC", "DCBA", "abcd", ""};
  if (input.size() < 2) return;
  const char* type = kTypes[static_cast<std::uint8_t>(input[0]) % 6];
  const char* order = kOrders[static_cast<std::uint8_t>(input[1]) % 6];
  input.remove_prefix(2);
  const std::size_t nul = input.find('\0');
  const auto words = words_of(input.substr(0, nul));
  std::string value = modbus::decode_registers(words, type, order);
  if (nul != std::string_view::npos) value = tavrix::core::expr::apply_read_expr(value, std::string(input.substr(nul + 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: plan(input); break;
    case 1: configs(input); break;
    default: registers(input); break;
  }
  return 0;
}
