// Where one control write goes: the control value after the tag's write expression or the
// inverse of its scale, the register an address names, and the Modbus register a write must
// hit. A Modbus write goes to exactly the register, table and device the polling plan reads
// the tag from (rtu_blocks.h), so the value read back is the value written; where the plan
// reads no writable register, the write is refused instead of landing somewhere else.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "database/connection.h"
#include "tags/port_map.h"

namespace tavrix::tags::control {

inline constexpr const char* kNoPolledRegisterText =
    "Modbus write refused: address '{}' names no register that polling reads";
inline constexpr const char* kDiscreteInputText =
    "Modbus write refused: discrete inputs (10001-19999) are read-only";
inline constexpr const char* kNoModbusPortText = "Modbus write refused: no Modbus port is configured";
inline constexpr const char* kBroadcastSlaveText = "Modbus write refused: slave id 0 is the broadcast address";

// The requested value after write_expr (when present, blanks included), else divided by a
// scale above 0 other than 1. `scaled` tells whether the division happened.
struct ControlValue {
  double value = 0;
  bool scaled = false;
  double before_scale = 0;
};
ControlValue control_value(double requested, const std::optional<std::string>& write_expr,
                           std::optional<double> scale);

// The scale column as a number: a number, or a text that reads as one; absent otherwise.
std::optional<double> scale_of(const database::Value& column);

// The register of an address: ":virtual" removed; the text after the last ":" when there is
// one, else the whole text, else the text after the last "_", as a signed 32-bit number.
// nullopt when nothing reads (the branch table then treats it as 0).
std::optional<std::int32_t> control_register(std::string_view address);

// The port key of a tag: comm_port trimmed, "default" when NULL.
std::string port_key(const std::optional<std::string>& comm_port);

struct ModbusTarget {
  std::string endpoint;
  std::uint8_t slave_id = 1;
  std::uint8_t fc = 0;  // 5 (coil) or 6 (holding register)
  std::uint16_t offset = 0;
  bool operator==(const ModbusTarget&) const = default;
};

// The tag fields a Modbus write is placed by, as the polling plan places the tag.
struct ModbusTag {
  std::string id;
  std::string address;
  std::string type;
  std::optional<std::string> comm_port;  // as stored
};

Result<ModbusTarget> modbus_target(const ModbusTag& tag, const PortMap& ports);

}  // namespace tavrix::tags::control
