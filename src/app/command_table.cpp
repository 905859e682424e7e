#include "app/command_table.h"

#include "database/config_store.h"
#include "ipc/registry.h"

namespace tavrix::app {

void build_command_table(ipc::Registry& registry, const CommandStates& states) {
  database::register_config_commands(registry, *states.pool);
}

}  // namespace tavrix::app
