// The user-settings IPC commands (save_user_settings, get_user_settings) over the configuration
// store of the current project.
#pragma once

namespace tavrix::ipc { class Registry; }

namespace tavrix::database {

class SwappableDbPool;

void register_config_commands(ipc::Registry& registry, SwappableDbPool& pool);

}  // namespace tavrix::database
