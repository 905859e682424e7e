/*
 * Assembles the HTTP API by passing one router through each subsystem's registration function,
 * along with the pool, tag cache or options that subsystem works on. Optional inputs decide the
 * rest: a session-saving slot turns on the login hand-over, server states supply the web control
 * check, and a redundancy state adds its routes. The callbacks made here keep raw pointers, so the
 * servers must outlive the router.
 */
#include "app/api_router.h"

#include "database/config_routes.h"
#include "devices/bacnet/bacnet_routes.h"
#include "devices/modbus/modbus_routes.h"
#include "engines/alarm/alarm_history_routes.h"
#include "engines/redundancy/redundancy_routes.h"
#include "engines/schedule/schedule_routes.h"
#include "project/project_routes.h"
#include "server/accounts/accounts.h"
#include "server/accounts/session_handover.h"
#include "server/health_routes.h"
#include "server/network_servers.h"
#include "server/server_routes.h"
#include "server/service_addresses.h"
#include "tags/control/control_routes.h"
#include "tags/rtu_blocks.h"
#include "tags/tag_routes.h"

namespace tavrix::app {

http::Router build_api_router(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                              tags::TagCsvBackup& csv_backup, const devices::modbus::WriteOptions& modbus_writes,
                              engines::redundancy::RedundancyState* redundancy,
                              const ServerRouteStates& server_states, const ApiRouterSettings& settings) {
  http::Router router;
  server::register_health_routes(router, settings.modbus_polling);
  server::register_service_address_routes(router);
  server::accounts::AccountsOptions account_options;
  // Must be set before the options are moved into the account routes below; without a slot the
  // hand-over path keeps its default.
  if (settings.save_sessions_for_restart != nullptr)
    account_options.session_handover_file = server::accounts::session_handover_path();
  auto accounts = server::accounts::register_account_routes(router, pool, std::move(account_options));
  // Captures `accounts` by value, since the caller runs this long after the local is gone. The
  // save's result is dropped, so a failure does not reach the caller.
  if (settings.save_sessions_for_restart != nullptr) {
    *settings.save_sessions_for_restart = [accounts] {
      (void)server::accounts::save_sessions_for_restart(accounts->sessions, server::accounts::session_handover_path());
    };
  }
  server::register_server_routes(router, server_states.servers, server_states.tag_feed);
  database::register_config_routes(router, pool);
  tags::register_tag_routes(router, pool, tag_cache, csv_backup);
  tags::register_rtu_routes(router, pool);
  tags::control::ControlOptions control;
  control.modbus = modbus_writes;
  control.bacnet.trace_file = settings.bacnet_write_trace_file;
  // Asks the servers at every call rather than storing the answer now, so a changed setting
  // applies without rebuilding the router.
  if (server::NetworkServers* servers = server_states.servers; servers != nullptr)
    control.web_control_allowed = [servers] { return servers->web_settings().allow_control(); };
  tags::control::register_control_routes(router, pool, tag_cache, std::move(control));
  devices::bacnet::register_bacnet_routes(router);
  // Writes through the web server follow its saved allow_control setting.
  http::WebControlAllowed web_control_allowed;
  // Built a second time because `control` has been moved from; without servers it stays
  // default-constructed.
  if (server_states.servers != nullptr)
    web_control_allowed = [servers = server_states.servers] { return servers->web_settings().allow_control(); };
  devices::modbus::register_modbus_routes(router, modbus_writes, web_control_allowed);
  project::register_project_routes(router, pool, tag_cache);
  engines::schedule::register_schedule_routes(router, pool);
  engines::alarm::register_alarm_history_routes(router, pool);
  // Null leaves these routes out altogether.
  if (redundancy != nullptr) engines::redundancy::register_redundancy_routes(router, pool, *redundancy);
  return router;
}

}  // namespace tavrix::app
