#include "app/command_table.h"

#include <memory>
#include <utility>

#include "app/project_dialogs.h"
#include "core/event_sink.h"
#include "database/config_commands.h"
#include "devices/bacnet/local_ips.h"
#include "devices/modbus/modbus_commands.h"
#include "devices/modbus/setup_commands.h"
#include "engines/alarm/alarm_history_commands.h"
#include "engines/documents/document_commands.h"
#include "ipc/registry.h"
#include "project/backup_commands.h"
#include "project/project_commands.h"
#include "shell/app_info_commands.h"
#include "shell/external_programs.h"
#include "shell/file_integrity.h"
#include "shell/guardian/guardian.h"
#include "shell/process_exit.h"
#include "shell/system_log_commands.h"
#include "shell/update/update_commands.h"
#include "shell/windows/dialog_commands.h"
#include "shell/windows/window_commands.h"
#include "shell/windows/window_heartbeats.h"
#include "shell/windows/window_host.h"

namespace tavrix::app {

void build_command_table(ipc::Registry& registry, const CommandStates& states) {
  database::register_config_commands(registry, *states.pool);
  engines::alarm::register_alarm_commands(registry, *states.pool);
  engines::documents::register_document_commands(registry, *states.pool);
  devices::bacnet::register_bacnet_commands(registry, *states.pool);
  project::ProjectCommandOptions project_options;
  project_options.resource_dir = states.resource_dir;
  project::BackupCommandOptions backup_options;
  if (states.dialogs) {
    // Save-as and backup share one save dialog object. Without file dialogs these three options
    // keep their defaults, unlike the dialog commands below, which then get the headless set.
    project_options.save_dialog = project_save_dialog(states.dialogs);
    backup_options.save_dialog = project_options.save_dialog;
    backup_options.open_dialog = project_open_dialog(states.dialogs);
  }
  // The sink outlives the registry (the shell owns it): shared without ownership.
  if (states.events != nullptr) backup_options.events = std::shared_ptr<core::EventSink>(std::shared_ptr<void>{}, states.events);
  project::register_project_commands(registry, *states.pool, *states.tag_cache, project_options);
  project::register_backup_commands(registry, std::move(backup_options));
  if (states.modbus_engine != nullptr)
    devices::modbus::register_native_modbus_commands(registry, *states.modbus_engine);
  if (states.modbus_engine != nullptr) devices::modbus::register_modbus_commands(registry, *states.modbus_engine);
  shell::register_system_log_commands(registry);
  shell::register_dialog_commands(registry, states.dialogs ? states.dialogs : shell::make_headless_file_dialogs());
  shell::register_external_program_commands(registry);
  shell::register_integrity_commands(registry, *states.pool);
  if (states.events != nullptr) {
    shell::UpdateCommandOptions update_options;
    // The hook is captured by value, so the restart does not depend on `states` still existing. It
    // runs before exit_process, since nothing after that call would run; an empty hook is skipped
    // because calling it would throw.
    update_options.restart = [before = states.before_restart] {
      if (before) before();
      shell::exit_process(shell::kRestartExitCode);
    };
    shell::register_update_commands(registry, *states.events, std::move(update_options));
  }
  shell::register_app_info_commands(registry);
  // Static storage keeps this reference usable after the function has returned.
  static shell::NullWindowHost no_windows;  // stateless: one for every table without a display
  shell::register_window_commands(registry, states.windows != nullptr ? *states.windows : no_windows);
  if (states.heartbeats != nullptr) shell::register_heartbeat_commands(registry, *states.heartbeats);
}

}  // namespace tavrix::app
