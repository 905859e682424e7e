// The serial side of the set-up commands: one read of coils, inputs or registers on a serial
// line that the polling engine may be using. The engine is paused for the read and started
// again after it; the open waits for the engine's lock on the line.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/setup_commands.h"

namespace tavrix::devices::modbus {

inline constexpr const char* kPausingLine = "[Modbus RTU] Pausing polling engine for tag discovery on {}";
inline constexpr const char* kRestartedLine = "[Modbus RTU] Restarted polling engine after discovery";
inline constexpr const char* kRestartedAfterFailureLine = "[Modbus RTU] Restarted polling engine after discovery failure";
inline constexpr const char* kLineBusyText = "포트 열기 실패 ({}). 엔진 포트 잠금 대기 초과: {}";
inline constexpr const char* kReadFailedText = "Modbus 읽기 실패: {}";
inline constexpr const char* kUnsupportedFcText = "지원하지 않는 FC: {}";
inline constexpr const char* kReadTimeoutText = "Timeout (3s)";

// Integer-or-text keys: a text of decimal digits (one leading "+") that fits the width, or a
// non-negative JSON integer cut to the width by its low bits; anything else the default.
std::uint64_t integer_or_text_key(const nlohmann::json& body, const char* key, std::uint64_t fallback, int width_bits);
// "baudRate", "dataBits", "stopBits", "parity" with their defaults 9600, 8, 1, none.
SerialSettings serial_settings_of(const nlohmann::json& config);

struct SerialRead {
  std::string port;
  SerialSettings settings;
  std::uint8_t slave = 1;
  std::uint8_t fc = 3;
  std::uint16_t offset = 0;
  std::uint16_t length = 20;
};

// The values read (0 or 1 per bit for fc 1 and 2, the registers as signed 16-bit numbers), or
// the whole error message of the command.
Result<std::vector<int>> read_serial_pausing_engine(const SerialRead& read, NativeModbusEngine& engine,
                                                    const SerialDiscoveryOptions& options);

// modbus_rtu_discover_tags on a serial port: {"success": true, "data": points} or
// {"success": false, "message": ...}.
nlohmann::json discover_serial_tags(const nlohmann::json& params, NativeModbusEngine& engine,
                                    const SerialDiscoveryOptions& options);

}  // namespace tavrix::devices::modbus
