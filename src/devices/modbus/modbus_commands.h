// The IPC commands of the native Modbus engine: start_native_modbus, stop_native_modbus and
// write_native_modbus.
#pragma once

namespace tavrix::ipc { class Registry; }

namespace tavrix::devices::modbus {

class NativeModbusEngine;

inline constexpr const char* kStartCommand = "start_native_modbus";
inline constexpr const char* kStopCommand = "stop_native_modbus";
inline constexpr const char* kWriteCommand = "write_native_modbus";

// The engine must outlive the registry's calls.
void register_native_modbus_commands(ipc::Registry& registry, NativeModbusEngine& engine);

}  // namespace tavrix::devices::modbus
