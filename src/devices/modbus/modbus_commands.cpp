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
                      // Any value, null (a NaN from the page) included: one that is not a number is
                      // refused by the write with the tag's name.
                      ipc::optional("value", ipc::ArgType::kAny), ipc::optional("dataType", ipc::ArgType::kText),
                      ipc::optional("byteOrder", ipc::ArgType::kText), ipc::optional("tag", ipc::ArgType::kText)},
                     [&engine](const ipc::Args& args, const ipc::CallContext&) -> Result<nlohmann::json> {
                       const auto address = static_cast<std::uint16_t>(args.unsigned_int("address"));
                       auto value = requested_write_value(args.value("value"), args.value("dataType"),
                                                          args.value("byteOrder"), args.value("tag"), address);
                       if (!value) return Error{value.error()};
                       auto r = native_modbus_write(args.text("port"), static_cast<std::uint8_t>(args.unsigned_int("slaveId")),
                                                    static_cast<std::uint8_t>(args.unsigned_int("fc")), address, *value,
                                                    engine.write_options());
                       if (!r) return Error{r.error()};
                       // The value the device now holds, for the window's control log.
                       return nlohmann::json(*r);
                     });
}

}  // namespace tavrix::devices::modbus
