// The log target of every record of src/devices, apart from devices/modbus (kModbusLogTarget).
#pragma once
#include "core/logging.h"

namespace tavrix::devices {

inline constexpr const char* kDevicesLogTarget = "tavrix::devices";

// The folder's logger.
inline auto log() { return core::logger(kDevicesLogTarget); }

}  // namespace tavrix::devices
