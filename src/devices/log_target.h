// The log target of every record of src/devices, apart from devices/modbus (kModbusLogTarget).
#pragma once

namespace tavrix::devices {

inline constexpr const char* kDevicesLogTarget = "tavrix::devices";

}  // namespace tavrix::devices
