// The IPC command table: every subsystem's commands registered into one registry.
#pragma once
#include <filesystem>
#include <optional>

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::ipc { class Registry; }
namespace tavrix::devices::modbus { class NativeModbusEngine; }

namespace tavrix::app {

// The managed states that commands may be handed; later subsystems add theirs here.
struct CommandStates {
  database::SwappableDbPool* pool = nullptr;
  core::TagCache* tag_cache = nullptr;
  devices::modbus::NativeModbusEngine* modbus_engine = nullptr;
  // The shipped templates and graphics; nullopt: "resources" beside the executable.
  std::optional<std::filesystem::path> resource_dir;
};

void build_command_table(ipc::Registry& registry, const CommandStates& states);

}  // namespace tavrix::app
