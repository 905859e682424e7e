// From a value to what a write puts on the wire: the exact inverse of decode_registers, so a
// written value reads back as itself. Every Modbus write goes through encode_write, whichever
// road it came by (control path, schedule engine, IPC command, set-up route), and a value the
// tag's type cannot hold is refused before anything is sent: a clamped or cut number reaching
// the plant is worse than no write.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

namespace tavrix::devices::modbus {

// subject ("tag 'AO_1'" or "address 9"), data type, its range, the value.
inline constexpr const char* kValueOutOfRangeText = "Modbus write refused: {} is {} and holds {} to {}, not {}";
inline constexpr const char* kUnknownDataTypeText =
    "Modbus write refused: {} has the data type '{}', which cannot be written "
    "(Int16, UInt16, Int32, UInt32, Float32 or Float64)";
inline constexpr const char* kUnsupportedWriteFcText = "Unsupported write FC";
inline constexpr const char* kNotANumberText = "Modbus write refused: {} got {}, which is not a number";

// The value of a write and the tag it is meant for.
struct WriteValue {
  explicit WriteValue(double v, std::string type = "Int16", std::string order = "ABCD", std::string tag_id = {})
      : value(v), data_type(std::move(type)), byte_order(std::move(order)), tag(std::move(tag_id)) {}
  double value;
  std::string data_type;  // a tag without one is polled as Int16
  std::string byte_order;
  std::string tag;  // the tag id for refusal texts; empty when the caller names only an address
};

// What a write puts on the wire and what the device then holds.
struct EncodedWrite {
  std::uint8_t fc = 0;               // 5 (coil), 6 (one register) or 16 (several)
  std::vector<std::uint16_t> words;  // fc 5: one word, 1 on or 0 off
  double value = 0;                  // as the poller reads it back: the coil's 1 or 0, the rounded
                                     // integer, the float as the device's single holds it
};

// fc 5: on when the value is above 0 (NaN is off).
bool coil_state(double value);

// "tag 'id'", or "address n" without a tag.
std::string write_subject(const std::string& tag, std::uint16_t address);

// fc 5: a coil, on above 0 (NaN is off). fc 6 and 16: the value in the registers of its data
// type and byte order: integers rounded to the nearest (half away from zero) and stored as two's
// complement, floats in IEEE 754; a one-register type keeps fc 6, a wider one goes as one fc 16
// request. Out of range, NaN, infinite or an unknown data type: refused. Any other fc:
// kUnsupportedWriteFcText.
Result<EncodedWrite> encode_write(std::uint8_t fc, std::uint16_t address, const WriteValue& value);

}  // namespace tavrix::devices::modbus
