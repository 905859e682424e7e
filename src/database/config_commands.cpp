/*
 * Registers the two user-setting commands, which pass their text arguments to the configuration
 * store and turn its result into a JSON reply. The handlers keep a reference to the pool, so it
 * must outlive them.
 */
#include "database/config_commands.h"

#include <nlohmann/json.hpp>

#include "database/config_store.h"
#include "database/swappable_pool.h"
#include "ipc/registry.h"

namespace tavrix::database {

using json = nlohmann::json;

void register_config_commands(ipc::Registry& registry, SwappableDbPool& pool) {
  registry.add_async("get_user_settings", {ipc::required("key", ipc::ArgType::kText)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       // The guard is taken anew on each call and held until the reply is built.
                       auto guard = pool.read_pool();
                       auto setting = get_user_setting(guard.pool(), args.text("key"));
                       // Only the system password key ends here; a failed query or a missing row
                       // reads as the empty setting.
                       if (!setting) return make_error(setting.error());
                       return json(std::move(setting.value()));
                     });
  registry.add_async("save_user_settings",
                     {ipc::required("key", ipc::ArgType::kText), ipc::required("value", ipc::ArgType::kText)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       auto guard = pool.read_pool();
                       auto saved = save_user_setting(guard.pool(), args.text("key"), args.text("value"));
                       if (!saved) return make_error(saved.error());
                       return json(nullptr);
                     });
}

}  // namespace tavrix::database
