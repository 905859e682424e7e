// From device words to value texts: decode_registers assembles one tag's registers by data type
// and byte order (the tag's read expression is core::expr::apply_read_expr). The data types and
// the register order are shared with the write side (value_encoding.h), so what a write puts
// into a device reads back through here as the value written.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::devices::modbus {

// The console prefix of every line of the native Modbus engine.
inline constexpr std::string_view kLogPrefix = "[Native Modbus]";
// The log target of the Modbus engine's records.
inline constexpr const char* kModbusLogTarget = "tavrix::modbus";

// One console line of the engine: the prefix, a blank, the text.
void engine_line(std::string_view text);

// A data type the engine reads and writes: its name (compared exactly, case-sensitive), its
// registers and how their bits read.
struct DataType {
  enum class Kind { kSigned, kUnsigned, kFloat };
  std::string_view name;
  std::size_t registers;
  Kind kind;
};
inline constexpr DataType kDataTypes[] = {
    {"Int16", 1, DataType::Kind::kSigned},   {"UInt16", 1, DataType::Kind::kUnsigned},
    {"Int32", 2, DataType::Kind::kSigned},   {"UInt32", 2, DataType::Kind::kUnsigned},
    {"Float32", 2, DataType::Kind::kFloat},  {"Float64", 4, DataType::Kind::kFloat},
};
// nullptr for a name not in the table ("int16", "").
const DataType* find_data_type(std::string_view name);

// The registers a tag of `data_type` occupies; 1 for unknown types.
std::size_t register_count(std::string_view data_type);

// The byte order of a value of more than one register. "ABCD" (and every text not listed):
// the first register is the most significant, high byte first; "CDAB": the registers in the
// reverse order; "BADC": the bytes of each register swapped; "DCBA": both. A one-register value
// has no order.
std::uint64_t assemble_registers(std::span<const std::uint16_t> registers, std::string_view byte_order);
// The inverse: the `count` registers that hold `bits` (its low 16 x count bits).
std::vector<std::uint16_t> split_registers(std::uint64_t bits, std::size_t count, std::string_view byte_order);

// Integers as integer text, floats with two decimals; an unknown type, or fewer registers than
// the type needs, gives "0".
std::string decode_registers(std::span<const std::uint16_t> registers, std::string_view data_type,
                             std::string_view byte_order);

// Coils and discrete inputs: "1" or "0", no expression.
inline std::string bit_text(bool set) { return set ? "1" : "0"; }

}  // namespace tavrix::devices::modbus
