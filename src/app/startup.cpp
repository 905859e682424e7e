/*
 * Brings the application up by running a table of steps over one shared StartupContext. setup_app
 * prepares the tray, folders and database path, then runs the steps until one fails. Early steps
 * put the pool, the shared pool and the redundancy state into the context, and later ones
 * dereference them unchecked, so the table's order matters. Whatever must keep running is pushed
 * onto `running`, which the context's destructor empties from the back while the states those
 * entries use still exist.
 */
#include "app/startup.h"

#include <thread>

#include "app/api_router.h"
#include "devices/bacnet/engine.h"
#include "devices/rest/restapi_sse_engine.h"
#include "engines/alarm/alarm_engine.h"
#include "engines/anomaly/anomaly_engine.h"
#include "engines/historian/collection_engine.h"
#include "engines/logic/logic_engine.h"
#include "engines/redundancy/redundancy_monitor.h"
#include "engines/redundancy/redundancy_state.h"
#include "engines/schedule/schedule_engine.h"
#include "core/db_path.h"
#include "core/engine_loop.h"
#include "core/logging.h"
#include "core/places.h"
#include "core/system_log.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/schema.h"
#include "database/startup_fixups.h"
#include "database/swappable_pool.h"
#include "server/network_servers.h"
#include "server/server_settings.h"
#include "server/tag_feed.h"
#include "shell/guardian/guardian.h"
#include "shell/update/setup_steps.h"
#include "shell/windows/desktop_shell.h"

namespace tavrix::app {
namespace {

// The error carries no code, so a newer schema is recognised by its text; rewording the message
// without the constant would turn off the fallback to the default project.
bool is_newer_schema(const std::string& error) { return error.find(database::kNewerSchemaText) != std::string::npos; }

// A project written by a newer program is left as it is; the application runs on the default
// project and says which one it skipped. When the default project cannot be opened either,
// restarting cannot help: the exit code tells the guardian so.
Status open_database(StartupContext& context) {
  // The first try uses the path setup_app has already put into the holder.
  auto opened = database::init_database();
  if (!opened && is_newer_schema(opened.error()) && context.project_name != core::kDefaultProject) {
    // Built before the retry, while `project_name` and `opened` still describe the skipped
    // project.
    const std::string reason = "'" + context.project_name + "': " + opened.error();
    core::console_error_line(kProjectSkippedLine + reason + kDefaultProjectInsteadText);
    (void)core::append_system_log(kProjectSkippedLine + reason + kDefaultProjectInsteadText, opened.error(),
                                  kStartupComponent);
    // init_database takes no path, so the holder has to be switched before the second try. The
    // name and path in the context change with it, which keeps the error text below in step with
    // the file tried.
    context.project_name = core::kDefaultProject;
    context.db_path = core::project_database_path(core::kDefaultProject).string();
    core::db_path_set(context.db_path);
    opened = database::init_database();
  }
  if (!opened) {
    // Other failures keep the exit code the context already has, 1 by default.
    if (is_newer_schema(opened.error())) context.exit_code_on_failure = shell::kNoProjectExitCode;
    return make_error("Failed to initialize native database at " + context.db_path + ": " + opened.error());
  }
  context.pool = *opened;
  return {};
}

// Runs once beside everything started after it; it also fills the tag cache.
Status start_fixups(StartupContext& context) {
  // The thread copies the pool handle and the cache pointer, so it does not touch the context.
  // Destroying a jthread joins it, and this task takes no stop token: a shutdown during the
  // fix-ups waits until they finish.
  auto task = std::make_shared<std::jthread>([pool = *context.pool, cache = context.tag_cache] {
    core::run_task_guarded("[Startup Fix-ups]", [&] { database::run_startup_db_fixups(pool, *cache); });
  });
  context.running.push_back(std::move(task));
  return {};
}

// Needs the database step first, as it dereferences the optional pool.
Status make_shared_pool(StartupContext& context) {
  context.shared_pool = std::make_unique<database::SwappableDbPool>(*context.pool);
  return {};
}

// What the servers step owns, kept in `running`. Members in this order so the servers stop
// before the feed and the settings they use.
struct HttpServers {
  // The servers are built from references to both settings objects, so these live in the same heap
  // object and never move.
  server::WebServerSettings web_settings;  // also the Modbus routes' allow_control gate
  server::MobileServerSettings mobile_settings;
  std::shared_ptr<server::TagFeed> feed;
  std::unique_ptr<server::NetworkServers> servers;
};

// Last: the mobile server and the web server when their saved settings say so, then always the
// loopback API. A restarted process may come up before the old one has let go of the loopback
// port, so that bind is retried for a few seconds; a port that stays taken is one line.
Status start_http_servers(StartupContext& context) {
  auto owned = std::make_shared<HttpServers>();
  owned->feed = std::make_shared<server::TagFeed>(*context.tag_cache);
  server::NetworkServerOptions options;
  options.loopback_port = context.loopback_port;
  options.mobile_port = context.mobile_port;
  owned->servers = std::make_unique<server::NetworkServers>(owned->web_settings, owned->mobile_settings, options);
  // The router is set before any server starts, so the first request already finds its routes. It
  // gets a plain pointer to the servers, which hold the router in turn; a shared pointer here
  // would form a cycle. The session hook goes in by address, so the context must stay where it is.
  owned->servers->set_router(std::make_shared<const http::Router>(build_api_router(
      *context.tag_cache, *context.shared_pool, *context.csv_backup, context.modbus_writes, context.redundancy.get(),
      ServerRouteStates{owned->servers.get(), owned->feed},
      ApiRouterSettings{context.bacnet_write_trace_file, &context.save_sessions_for_restart, context.modbus_polling})));
  server::start_servers_at_setup(*owned->servers);
  // A loopback API that is not listening leaves the bound port at 0, and the step still succeeds.
  if (const auto loopback = owned->servers->loopback_state(); loopback.listening) {
    context.bound_loopback_port = loopback.port;
  }
  context.running.push_back(std::move(owned));
  return {};
}

// Captures the raw pointer, so the redundancy step must run before any engine asks for this check,
// and the state must outlive that engine.
std::function<bool()> standby_check(StartupContext& context) {
  return [state = context.redundancy.get()] { return state->is_standby(); };
}

Status start_redundancy(StartupContext& context) {
  context.redundancy = std::make_unique<engines::redundancy::RedundancyState>();
  // The state exists before the monitor starts, because the monitor keeps running with a reference
  // to it.
  context.running.push_back(engines::redundancy::start_redundancy_monitor(*context.shared_pool, *context.redundancy));
  return {};
}

Status start_alarm(StartupContext& context) {
  context.running.push_back(
      engines::alarm::start_alarm_engine(*context.tag_cache, *context.shared_pool, *context.events));
  return {};
}

Status start_logic(StartupContext& context) {
  engines::logic::LogicEngineOptions options;
  // Uses the configured port, not the bound one, which is still 0 when this step runs.
  options.runner.base_url = context.loopback_base_url();
  context.running.push_back(engines::logic::start_logic_engine(*context.tag_cache, *context.events, options));
  return {};
}

Status start_schedule(StartupContext& context) {
  engines::schedule::ScheduleEngineOptions options;
  options.base_url = context.loopback_base_url();
  context.running.push_back(engines::schedule::start_schedule_engine(
      *context.shared_pool, *context.tag_cache, *context.events, context.modbus_writes, options));
  return {};
}

Status start_history(StartupContext& context) {
  engines::historian::CollectionEngineOptions options;
  options.base_url = context.loopback_base_url();
  context.running.push_back(engines::historian::start_collection_engine(*context.shared_pool, *context.tag_cache,
                                                                        standby_check(context), options));
  return {};
}

Status start_rest_sse(StartupContext& context) {
  context.running.push_back(
      devices::rest::run_restapi_sse_engine(*context.shared_pool, *context.tag_cache, standby_check(context)));
  return {};
}

Status start_bacnet(StartupContext& context) {
  devices::bacnet::BacnetEngineDeps deps;
  deps.pool = context.shared_pool.get();
  deps.tag_cache = context.tag_cache;
  deps.is_standby = standby_check(context);
  auto engine = std::make_shared<devices::bacnet::BacnetEngine>(std::move(deps));
  engine->start();
  // `running` holds shared_ptr<void>, which remembers the real type's deleter, so removing the
  // entry still runs the engine's destructor.
  context.running.push_back(std::move(engine));
  return {};
}

Status start_anomaly(StartupContext& context) {
  context.running.push_back(
      engines::anomaly::start_ai_engine(*context.tag_cache, *context.shared_pool, *context.events));
  return {};
}

}  // namespace

std::string StartupContext::loopback_base_url() const {
  return "http://127.0.0.1:" + std::to_string(loopback_port);
}

StartupContext::StartupContext() = default;
// The body runs before the members are destroyed, so the redundancy state and shared pool are
// still there while entries stop. Popping by hand fixes the reverse order, which the vector's own
// destruction does not promise.
StartupContext::~StartupContext() {
  // Started last, stopped first.
  while (!running.empty()) running.pop_back();
}

// A new engine belongs after the states it reads and before the servers, whose routes use those
// states too.
std::vector<StartupStep> startup_table() {
  return {
      {"database", open_database},
      {"start-up fix-ups", start_fixups},
      {"shared pool", make_shared_pool},
      {"redundancy monitor", start_redundancy},
      {"alarm engine", start_alarm},
      {"logic engine", start_logic},
      {"schedule engine", start_schedule},
      {"history engine", start_history},
      {"REST/SSE engine", start_rest_sse},
      {"BACnet engine", start_bacnet},
      {"anomaly engine", start_anomaly},
      {"HTTP servers", start_http_servers},
  };
}

Status setup_app(shell::DesktopShell& shell, StartupContext& context, const std::vector<StartupStep>& table) {
  // A tray error ends the setup before any folder or database is touched.
  if (auto tray = shell.create_tray(); !tray) return tray;
  if (context.start_watchdog) context.start_watchdog();
  core::ensure_product_folders();
  const auto app_data = core::app_data_dir();
  shell::remove_leftover_update_folder(core::app_state_dir());
  const auto choice = core::choose_startup_database(app_data, core::product_dir());
  context.project_name = choice.project_name;
  context.db_path = choice.database.string();
  // Must come before the table, whose first step opens the database at this path.
  core::db_path_set(context.db_path);
  for (const auto& step : table) {
    // Earlier steps are not undone here; what they started stops when the context is destroyed.
    if (auto started = step.start(context); !started) return started;
  }
  return {};
}

}  // namespace tavrix::app
