#include "app/application.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "app/command_table.h"
#include "app/desktop_loader.h"
#include "app/start_environment.h"
#include "app/startup.h"
#include "core/event_sink.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "devices/modbus/malloc_arenas.h"
#include "devices/modbus/native_engine.h"
#include "ipc/registry.h"
#include "shell/app_context.h"
#include "shell/external_programs.h"
#include "shell/guardian/crash_detector.h"
#include "shell/guardian/fatal_hook.h"
#include "shell/guardian/instance_channel.h"
#include "shell/guardian/instance_lock.h"
#include "shell/process_exit.h"
#include "shell/windows/app_windows.h"
#include "shell/windows/desktop_shell.h"
#include "shell/windows/embedded_files.h"
#include "shell/windows/shell_permissions.h"
#include "shell/windows/window_heartbeats.h"
#include "shell/windows/window_labels.h"
#include "tags/tag_csv_backup.h"

namespace tavrix::app {
namespace {

constexpr std::uint16_t kDefaultApiPort = 5001;

// A port variable's value; unset or not a port number (said in one line) is the default.
std::uint16_t port_setting(const std::optional<std::string>& text, const char* variable, std::uint16_t fallback) {
  if (!text) return fallback;
  if (auto port = core::parse_u16(*text)) return *port;
  std::string line = "[Startup] ❌ Ignoring ";
  line.append(variable).append("=").append(*text).append(": not a port number");
  core::console_error_line(line);
  return fallback;
}

// Port 0 (tests) lets the kernel choose; the engines start before the loopback API and need to
// know its address, so a free port is chosen here once and then bound by the API.
std::uint16_t choose_free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// The windows show the embedded front end and reach the loopback API at `api_base`; the tray
// shows its application icon.
desktop::DesktopShellOptions desktop_options(std::string api_base) {
  desktop::DesktopShellOptions options;
  options.pages = [](std::string_view address) {
    shell::ServedFile file = shell::serve_embedded(shell::ui_files(), address);
    return desktop::ServedPage{std::move(file.media_type), std::move(file.bytes)};
  };
  options.main_window = shell::declared_main_window();
  options.windows.is_valid_label = shell::is_valid_window_label;
  options.windows.is_granted = shell::is_shell_operation_granted;
  options.windows.website_data_dir = core::app_data_dir() / "webview";
  options.windows.api_base = std::move(api_base);
  options.show_main = [](shell::WindowHost& host) { shell::restore_main_window(host); };
  options.open_alarm = [](shell::WindowHost& host) { shell::show_alarm_window(host); };
  for (const char* key : {"/icon.png", "/favicon.png"}) {
    if (const auto* icon = shell::ui_files().find(key)) {
      options.tray_icon_png = shell::ui_files().expand(*icon);
      break;
    }
  }
  options.tray_icon_file = core::app_state_dir() / "tray-icon.png";
  return options;
}

}  // namespace

void run_application() {
  // Before any thread starts: the arena bound only holds for threads created after it.
  devices::modbus::bound_malloc_arenas();
  core::init_logging();
  shell::install_fatal_error_hook();
  // The settings that come from the environment, read once here and handed on.
  const StartEnvironment environment = read_start_environment();
  database::set_vec0_file(environment.vec0_file);

  // Before anything writes: a second start leaves the running one's files alone.
  shell::InstanceLock instance(core::app_data_dir());
  if (instance.state() == shell::InstanceLock::State::kTakenByAnother) {
    core::console_line(shell::ask_running_instance_to_show_main(core::app_data_dir()) ? shell::kShownRunningLine
                                                                                       : shell::kAlreadyRunningLine);
    shell::exit_process(0);
  }

  std::uint16_t api_port = port_setting(environment.api_port, kApiPortVariable, kDefaultApiPort);
  if (api_port == 0) api_port = choose_free_loopback_port();
  // Made before any thread: the shell blocks the stop signals for all of them. Without a display
  // it is the headless shell, which says so in one line. The pages are handed the API this
  // process serves, whatever port it was given.
  desktop::DesktopParts desktop =
      load_desktop(desktop_options("http://127.0.0.1:" + std::to_string(api_port) + "/api"), shell::executable_folder());
  std::unique_ptr<shell::DesktopShell> desktop_shell = std::move(desktop.shell);
  // A later start of Tavrix shows this one's main window instead of a second application.
  std::unique_ptr<shell::InstanceChannel> instance_channel;
  if (instance.state() == shell::InstanceLock::State::kHeld) {
    instance_channel = std::make_unique<shell::InstanceChannel>(
        core::app_data_dir(), [&desktop_shell] {
          shell::restore_main_window(desktop_shell->windows());
          return desktop_shell->windows().exists(shell::kMainWindowLabel);
        });
  }

  // Process-wide state that outlives every task started below.
  core::TagCache tag_cache;
  // Engine events go to the pages that listen to them (dropped without windows).
  core::EventSink& events = desktop_shell->events();
  shell::WindowHeartbeats heartbeats;
  std::unique_ptr<shell::CrashDetector> crash_detector;
  // Owned here and handed to what uses them: the tag list's CSV copy, the queue of serial
  // Modbus writes and the Modbus connector.
  tags::TagCsvBackup csv_backup;
  devices::modbus::PendingWriteList modbus_writes;
  devices::modbus::LibmodbusConnector modbus_connector;

  // GET /api/comm-status says whether the native Modbus engine polls; the routes are served
  // before the engine below is made, and say "not polling" until then.
  std::atomic<const devices::modbus::NativeModbusEngine*> polling_engine{nullptr};

  StartupContext context;
  context.loopback_port = api_port;
  context.mobile_port = port_setting(environment.mobile_port, kMobilePortVariable, context.mobile_port);
  context.modbus_polling = [&polling_engine] {
    const auto* engine = polling_engine.load();
    return engine != nullptr && engine->running();
  };
  context.tag_cache = &tag_cache;
  context.events = &events;
  context.csv_backup = &csv_backup;
  context.modbus_writes = {&modbus_writes, &modbus_connector};
  context.bacnet_write_trace_file = environment.bacnet_write_trace_file;
  // A window that cannot be recovered ends the process with the restart code for the guardian.
  context.start_watchdog = [&] {
    crash_detector = std::make_unique<shell::CrashDetector>(heartbeats, desktop_shell->windows());
  };
  if (auto ready = setup_app(*desktop_shell, context, startup_table()); !ready) {
    shell::fatal_error("error while building Tavrix: " + ready.error(), context.exit_code_on_failure);
  }

  // The front end starts and stops the native Modbus engine as its window enters and leaves
  // monitoring. It reaches its plan and intake over the loopback API, so it is made once the port
  // is really bound.
  devices::modbus::EngineOptions modbus_options;
  modbus_options.base_url = "http://127.0.0.1:" + std::to_string(context.bound_loopback_port != 0
                                                                     ? context.bound_loopback_port
                                                                     : context.loopback_port);
  devices::modbus::NativeModbusEngine modbus_engine({&tag_cache, &events, &modbus_writes, &modbus_connector},
                                                    modbus_options);
  polling_engine = &modbus_engine;

  ipc::Registry commands;
  CommandStates command_states;
  command_states.pool = context.shared_pool.get();
  command_states.tag_cache = &tag_cache;
  command_states.modbus_engine = &modbus_engine;
  command_states.events = &events;
  command_states.windows = &desktop_shell->windows();
  // Native dialogs only where GTK runs; otherwise the dialogs that cancel.
  command_states.dialogs = std::move(desktop.dialogs);
  command_states.heartbeats = &heartbeats;
  command_states.before_restart = context.save_sessions_for_restart;
  build_command_table(commands, command_states);
  desktop_shell->attach_commands(commands);
  // Without windows no page ever enters monitoring, and a plant served only to browsers would
  // never be polled: the engine starts as a monitoring window with the engine choice "native"
  // starts it. A window's start and stop commands act on this same engine.
  if (!desktop_shell->has_windows()) modbus_engine.start();

  const int exit_code = desktop_shell->run_event_loop();
  // A tag change may still wait out its delay before the CSV backup is written.
  csv_backup.flush();
  shell::exit_process(exit_code);
}

}  // namespace tavrix::app
