// The IPC command table: every subsystem's commands registered into one registry.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavrix::core { class TagCache; class EventSink; }
namespace tavrix::shell { class FileDialogs; class WindowHost; class WindowHeartbeats; }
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
  // Where the update's and the project backup's progress events go; nullptr: the update
  // commands are left out and backup progress is dropped.
  core::EventSink* events = nullptr;
  // nullptr: dialogs that cancel (no windows). The project's save-as, backup and import ask
  // through them too.
  std::shared_ptr<shell::FileDialogs> dialogs;
  // The desktop windows; nullptr: no display, no window (a NullWindowHost).
  shell::WindowHost* windows = nullptr;
  // The windows' pings; nullptr: viewer_ping and window_ping are left out.
  shell::WindowHeartbeats* heartbeats = nullptr;
  // Runs just before the update's restart ends the process (the sessions' hand-over).
  std::function<void()> before_restart;
};

void build_command_table(ipc::Registry& registry, const CommandStates& states);

}  // namespace tavrix::app
