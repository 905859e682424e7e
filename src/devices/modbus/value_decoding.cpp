#include "devices/modbus/value_decoding.h"

#include <bit>
#include <cstring>

#include "core/logging.h"
#include "core/number_text.h"

namespace tavrix::devices::modbus {
namespace {

std::uint32_t assemble(std::uint16_t first, std::uint16_t second, std::string_view order) {
  const std::uint8_t a = first >> 8, b = first & 0xFF, c = second >> 8, d = second & 0xFF;
  auto word = [](std::uint8_t w, std::uint8_t x, std::uint8_t y, std::uint8_t z) {
    return (std::uint32_t{w} << 24) | (std::uint32_t{x} << 16) | (std::uint32_t{y} << 8) | z;
  };
  if (order == "CDAB") return word(c, d, a, b);
  if (order == "BADC") return word(b, a, d, c);
  if (order == "DCBA") return word(d, c, b, a);
  return word(a, b, c, d);
}

}  // namespace

void engine_line(std::string_view text) {
  std::string line;
  line.reserve(kLogPrefix.size() + 1 + text.size());
  line.append(kLogPrefix).append(" ").append(text);
  core::console_line(line);
}

std::size_t register_count(std::string_view data_type) {
  return (data_type == "Float32" || data_type == "Int32") ? 2 : 1;
}

std::string decode_registers(std::span<const std::uint16_t> registers, std::string_view data_type,
                             std::string_view byte_order) {
  if (data_type == "Int16" || data_type == "UInt16") {
    if (registers.empty()) return "0";
    return std::to_string(static_cast<std::int16_t>(registers[0]));
  }
  if (data_type == "Int32" || data_type == "Float32") {
    if (registers.size() < 2) return "0";
    const std::uint32_t word = assemble(registers[0], registers[1], byte_order);
    if (data_type == "Int32") return std::to_string(static_cast<std::int32_t>(word));
    // float -> double is exact, so the two decimals round from the single-precision value.
    return core::two_decimals(static_cast<double>(std::bit_cast<float>(word)));
  }
  return "0";
}

}  // namespace tavrix::devices::modbus
