/*
 * Builds the API in one pass, from database to schema, seed rows, routes and server, and the first
 * step that fails ends it with a message instead of the empty string.
 */
#include "desktop/loopback_api.h"

#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "testing/time_scale.h"

namespace tavrix::desktop::testing {

std::string LoopbackApi::start(const std::filesystem::path& database, const std::vector<std::string>& seed,
                               const app::ServerRouteStates& states) {
  if (!database::register_vec0().ok()) return "the vector extension did not register";
  auto pool = database::Pool::create(database.string());
  if (!pool.ok()) return pool.error();
  if (auto schema = database::prepare_schema(*pool); !schema.ok()) return "schema: " + schema.error();
  // Seed statements run in the order given, after the schema they rely on; a failing one is named
  // in the returned text.
  for (const auto& sql : seed)
    if (auto done = pool->execute(sql, {}); !done.ok()) return sql + ": " + done.error();
  pool_ = std::make_unique<database::SwappableDbPool>(*pool);
  // Points at this object's own list and connector, so writes() and connector() show a test what
  // the routes use.
  devices::modbus::WriteOptions route_writes{&writes_, &connector_};
  // The port loop and the devices behind it are as slow as this machine: scaled like every wait.
  route_writes.answer_wait = tavrix::testing::scaled(route_writes.answer_wait);
  route_writes.tcp_connect_timeout = tavrix::testing::scaled(route_writes.tcp_connect_timeout);
  route_writes.tcp_write_timeout = tavrix::testing::scaled(route_writes.tcp_write_timeout);
  router_ = std::make_shared<http::Router>(app::build_api_router(cache_, *pool_, csv_backup_, route_writes, nullptr, states));
  http::ServerOptions options;
  // Port 0 lets the kernel pick a free one, which port() then reports.
  options.port = 0;
  server_ = std::make_unique<http::Server>(options, router_);
  if (auto started = server_->start(); !started.ok()) return "server: " + started.error();
  return "";
}

void LoopbackApi::stop() {
  // No server exists if start was never called or failed early, and the destructor still comes
  // through here.
  if (server_) server_->stop();
}

}  // namespace tavrix::desktop::testing
