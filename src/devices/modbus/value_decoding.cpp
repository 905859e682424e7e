/*
 * Converts between raw Modbus registers and typed values. Reading goes from assemble_registers,
 * which joins the registers into one integer, to decode_registers, which prints it by data type;
 * split_registers is the way back for writing. Both directions take their register and byte order
 * from order_of, so a change there affects reads and writes together.
 */
#include "devices/modbus/value_decoding.h"

#include <bit>

#include "core/logging.h"
#include "core/number_text.h"

namespace tavrix::devices::modbus {
namespace {

struct Order {
  bool reversed = false;  // the last register is the most significant
  bool swapped = false;   // low byte first within each register
};

// Any other text, "ABCD" included, means most significant register and byte first. For 0x12345678,
// CDAB is 0x5678 0x1234, and BADC is 0x3412 0x7856.
Order order_of(std::string_view byte_order) {
  if (byte_order == "CDAB") return {true, false};
  if (byte_order == "BADC") return {false, true};
  if (byte_order == "DCBA") return {true, true};
  return {};
}

std::uint16_t swap_bytes(std::uint16_t w) { return static_cast<std::uint16_t>((w << 8) | (w >> 8)); }

}  // namespace

void engine_line(std::string_view text) {
  std::string line;
  line.reserve(kLogPrefix.size() + 1 + text.size());
  line.append(kLogPrefix).append(" ").append(text);
  core::console_line(line);
}

const DataType* find_data_type(std::string_view name) {
  for (const auto& t : kDataTypes) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// An unknown type counts as one register.
std::size_t register_count(std::string_view data_type) {
  const DataType* t = find_data_type(data_type);
  return t == nullptr ? 1 : t->registers;
}

// A lone register ignores byte_order. Four registers fill the result; with more, the earliest
// would be shifted out.
std::uint64_t assemble_registers(std::span<const std::uint16_t> registers, std::string_view byte_order) {
  const Order order = registers.size() > 1 ? order_of(byte_order) : Order{};
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < registers.size(); ++i) {
    std::uint16_t w = registers[order.reversed ? registers.size() - 1 - i : i];
    if (order.swapped) w = swap_bytes(w);
    bits = (bits << 16) | w;
  }
  return bits;
}

// count may be at most 4, as a shift by 64 bits is undefined.
std::vector<std::uint16_t> split_registers(std::uint64_t bits, std::size_t count, std::string_view byte_order) {
  const Order order = count > 1 ? order_of(byte_order) : Order{};
  std::vector<std::uint16_t> words(count);
  for (std::size_t i = 0; i < count; ++i) {
    // i counts from the least significant register.
    std::uint16_t w = static_cast<std::uint16_t>(bits >> (16 * i));
    if (order.swapped) w = swap_bytes(w);
    // With CDAB the least significant register (i = 0) lands in words[0], otherwise in the last
    // place.
    words[order.reversed ? i : count - 1 - i] = w;
  }
  return words;
}

std::string decode_registers(std::span<const std::uint16_t> registers, std::string_view data_type,
                             std::string_view byte_order) {
  const DataType* type = find_data_type(data_type);
  // An unknown type or too few registers reads as "0"; surplus registers are ignored below.
  if (type == nullptr || registers.size() < type->registers) return "0";
  const std::uint64_t bits = assemble_registers(registers.first(type->registers), byte_order);
  switch (type->kind) {
    case DataType::Kind::kUnsigned:
      return std::to_string(bits);
    case DataType::Kind::kSigned:
      // Two's complement of the type's width.
      if (type->registers == 1) return std::to_string(static_cast<std::int16_t>(bits));
      return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    case DataType::Kind::kFloat:
      // float -> double is exact, so the two decimals round from the single-precision value.
      if (type->registers == 2) return core::two_decimals(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      return core::two_decimals(std::bit_cast<double>(bits));
  }
  return "0";
}

}  // namespace tavrix::devices::modbus
