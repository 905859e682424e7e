#include "devices/modbus/modbus_commands.h"

#include "devices/modbus/native_engine.h"
#include "devices/modbus/write_entry.h"
#include "ipc/registry.h"

namespace tavrix::devices::modbus {

void register_native_modbus_commands(ipc::Registry& registry, NativeModbusEngine& engine) {
  registry.add_async(kStartCommand, {}, [&engine](const ipc::Args&, const ipc::CallContext&) -> Result<nlohmann::json> {
    return nlohmann::json(engine.start());
  });
  registry.add_async(kStopCommand, {}, [&engine](const ipc::Args&, const ipc::CallContext&) -> Result<nlohmann::json> {
    return nlohmann::json(engine.stop());
  });
  // Asynchronous: a serial write waits up to 5 s for its port loop.
  registry.add_async(kWriteCommand,
                     {ipc::required("port", ipc::ArgType::kText), ipc::required("slaveId", ipc::ArgType::kU8),
                      ipc::required("fc", ipc::ArgType::kU8), ipc::required("address", ipc::ArgType::kU16),
                      ipc::required("value", ipc::ArgType::kF64)},
                     [&engine](const ipc::Args& args, const ipc::CallContext&) -> Result<nlohmann::json> {
                       auto r = native_modbus_write(args.text("port"), static_cast<std::uint8_t>(args.unsigned_int("slaveId")),
                                                    static_cast<std::uint8_t>(args.unsigned_int("fc")),
                                                    static_cast<std::uint16_t>(args.unsigned_int("address")),
                                                    args.number("value"), engine.write_options());
                       if (!r) return Error{r.error()};
                       return nlohmann::json(true);
                     });
}

}  // namespace tavrix::devices::modbus
