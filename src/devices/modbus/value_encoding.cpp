/*
 * Turns a requested value into the function code and register words of a Modbus write, or into a
 * refusal text. encode_write settles coils itself; for registers, registers_of looks up the data
 * type, checks the value against range_of and hands the bit pattern to split_registers. The words
 * travel with the number they stand for, which can differ from the requested one after rounding or
 * narrowing. No state is kept between calls.
 */
#include "devices/modbus/value_encoding.h"

#include <bit>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/number_text.h"
#include "devices/modbus/value_decoding.h"

namespace tavrix::devices::modbus {
namespace {

// The shortest text that reads back as the value, with an exponent for large ones.
std::string value_text(double v) {
  if (!std::isfinite(v)) return core::shortest_decimal(v);
  return fmt::format("{}", v);
}

// The limits twice: the doubles are compared with rounded integers, the texts go into the refusal.
struct Range {
  double low;
  double high;
  std::string text_low, text_high;
};

Range range_of(const DataType& type) {
  const auto integer = [](std::int64_t low, std::uint64_t high) {
    return Range{static_cast<double>(low), static_cast<double>(high), std::to_string(low), std::to_string(high)};
  };
  if (type.kind == DataType::Kind::kFloat) {
    const double max = type.registers == 2 ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    // Formatted as a float, so the text is 3.4028235e+38; the widened double would print
    // 3.4028234663852886e+38.
    const std::string text = type.registers == 2 ? fmt::format("{}", std::numeric_limits<float>::max())
                                                 : fmt::format("{}", max);
    return Range{-max, max, "-" + text, text};
  }
  // Int16 gives 16 bits, so -32768 to 32767. The integer types of the table have at most 32 bits,
  // which keeps the shifts below 64 and lets a double hold each limit exactly.
  const int bits = static_cast<int>(16 * type.registers);
  if (type.kind == DataType::Kind::kUnsigned) return integer(0, (std::uint64_t{1} << bits) - 1);
  return integer(-(std::int64_t{1} << (bits - 1)), (std::uint64_t{1} << (bits - 1)) - 1);
}

struct Registers {
  std::vector<std::uint16_t> words;
  double value;
};

Result<Registers> registers_of(const WriteValue& w, const std::string& subject) {
  const DataType* type = find_data_type(w.data_type);
  if (type == nullptr) return make_error(fmt::format(fmt::runtime(kUnknownDataTypeText), subject, w.data_type));
  const Range range = range_of(*type);
  const auto refused = [&] {
    return make_error(fmt::format(fmt::runtime(kValueOutOfRangeText), subject, type->name, range.text_low,
                                  range.text_high, value_text(w.value)));
  };
  if (!std::isfinite(w.value)) return refused();
  std::uint64_t bits = 0;
  double held = 0;
  if (type->kind == DataType::Kind::kFloat && type->registers == 2) {
    const auto f = static_cast<float>(w.value);
    // Beyond the largest single, the conversion gives infinity: the device would hold no number.
    if (!std::isfinite(f)) return refused();
    bits = std::bit_cast<std::uint32_t>(f);
    held = core::parse_f64(core::json_number_f32(f)).value_or(static_cast<double>(f));
  } else if (type->kind == DataType::Kind::kFloat) {
    bits = std::bit_cast<std::uint64_t>(w.value);
    held = w.value;
  } else {
    // Rounding comes before the range check: for Int16, 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and is refused. The check must stay ahead of the casts below, which
    // are undefined for a double outside the target type.
    held = std::round(w.value);
    if (held < range.low || held > range.high) return refused();
    if (held == 0) held = 0;  // -0.4 rounds to -0, which a register holds as 0
    // Two's complement of the type's width: the low bits of the 64-bit form.
    bits = type->kind == DataType::Kind::kSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(held))
                                                 : static_cast<std::uint64_t>(held);
  }
  return Registers{split_registers(bits, type->registers, w.byte_order), held};
}

}  // namespace

bool coil_state(double value) { return value > 0; }

std::string write_subject(const std::string& tag, std::uint16_t address) {
  return tag.empty() ? fmt::format("address {}", address) : fmt::format("tag '{}'", tag);
}

Result<EncodedWrite> encode_write(std::uint8_t fc, std::uint16_t address, const WriteValue& value) {
  // A coil has no data type: this branch returns before the type name is looked up, so an unknown
  // name does not refuse it.
  if (fc == 5) {
    const bool on = coil_state(value.value);
    return EncodedWrite{5, {static_cast<std::uint16_t>(on ? 1 : 0)}, on ? 1.0 : 0.0};
  }
  if (fc != 6 && fc != 16) return make_error(kUnsupportedWriteFcText);
  auto registers = registers_of(value, write_subject(value.tag, address));
  if (!registers) return make_error(registers.error());
  // fc 6 with a Float32 has two words and becomes 16; a request for fc 16 stays 16 even with one
  // register.
  const std::uint8_t wire_fc = fc == 6 && registers->words.size() == 1 ? 6 : 16;
  return EncodedWrite{wire_fc, std::move(registers->words), registers->value};
}

}  // namespace tavrix::devices::modbus
