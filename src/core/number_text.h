// The named text forms of numbers and the strict parsers. Nobody formats or parses numbers ad hoc.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::core {

// Shortest round-trip decimal without exponent: 25 -> "25", 12.5 -> "12.5", -0.001 -> "-0.001",
// 1e21 -> "1000000000000000000000". Values of record (tag values) use it. Non-finite: "inf",
// "-inf", "NaN".
std::string shortest_decimal(double v);

// JSON number text: shortest round-trip with ".0" on integral values: 25 -> "25.0",
// 0.1 -> "0.1", 1e300 -> "1e300"; non-finite -> "null".
std::string json_number(double v);
// The same form from the shortest digits that read back to the same float: 0.0005f -> "0.0005",
// 1e5f -> "100000.0".
std::string json_number_f32(float v);

// Exactly two decimals, ties to even on the exact binary value: 25 -> "25.00", -1.005 -> "-1.00".
std::string two_decimals(double v);

// Exactly one decimal, ties to even on the exact binary value: 0.4 -> "0.4", 1.5 -> "1.5", 2 -> "2.0".
std::string one_decimal(double v);

// Strict 64-bit float: optional sign, digits with optional fraction and exponent, or inf,
// infinity, nan in any case; nothing else, not even surrounding blanks.
std::optional<double> parse_f64(std::string_view text);

// Strict integers: optional sign ("+" allowed; "-" only for signed), one or more decimal digits,
// nothing else, within range.
std::optional<std::int32_t> parse_i32(std::string_view text);
std::optional<std::int64_t> parse_i64(std::string_view text);
std::optional<std::uint8_t> parse_u8(std::string_view text);
std::optional<std::uint16_t> parse_u16(std::string_view text);
std::optional<std::uint32_t> parse_u32(std::string_view text);
std::optional<std::uint64_t> parse_u64(std::string_view text);

}  // namespace tavrix::core
