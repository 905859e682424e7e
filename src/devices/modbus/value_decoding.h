// From device words to value texts: decode_registers assembles one tag's registers by data type
// and byte order (the tag's read expression is core::expr::apply_read_expr).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrix::devices::modbus {

// The console prefix of every line of the native Modbus engine.
inline constexpr std::string_view kLogPrefix = "[Native Modbus]";
// The log target of the Modbus engine's records.
inline constexpr const char* kModbusLogTarget = "tavrix::modbus";

// One console line of the engine: the prefix, a blank, the text.
void engine_line(std::string_view text);

// 2 for exactly "Float32" and "Int32", else 1 (unknown types included).
std::size_t register_count(std::string_view data_type);

// "Int16", "UInt16" (read as signed, as the devices in the field expect), "Int32", "Float32";
// any other type, or fewer registers than the type needs, gives "0".
std::string decode_registers(std::span<const std::uint16_t> registers, std::string_view data_type,
                             std::string_view byte_order);

// Coils and discrete inputs: "1" or "0", no expression.
inline std::string bit_text(bool set) { return set ? "1" : "0"; }

}  // namespace tavrix::devices::modbus
