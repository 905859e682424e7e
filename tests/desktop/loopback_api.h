// The application's API served on a free loopback port over one project database, as the
// in-process window tests need it, with what its routes write through: the tag cache, the CSV
// backup, and the serial write list with its connector.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api_router.h"
#include "core/tag_cache.h"
#include "database/swappable_pool.h"
#include "devices/modbus/native_engine.h"
#include "http/server.h"
#include "tags/tag_csv_backup.h"

namespace tavrix::desktop::testing {

class LoopbackApi {
 public:
  // The database at `database` with the schema and then `seed`, the routes, the server; empty
  // when it serves, else what failed.
  std::string start(const std::filesystem::path& database, const std::vector<std::string>& seed = {},
                    const app::ServerRouteStates& states = {});
  void stop();
  ~LoopbackApi() { stop(); }

  std::uint16_t port() const { return server_ ? server_->port() : 0; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port()); }
  core::TagCache& cache() { return cache_; }
  database::SwappableDbPool& pool() { return *pool_; }
  devices::modbus::PendingWriteList& writes() { return writes_; }
  devices::modbus::LibmodbusConnector& connector() { return connector_; }
  const std::shared_ptr<http::Router>& router() const { return router_; }

 private:
  core::TagCache cache_;
  tags::TagCsvBackup csv_backup_;
  devices::modbus::PendingWriteList writes_;
  devices::modbus::LibmodbusConnector connector_;
  std::unique_ptr<database::SwappableDbPool> pool_;
  std::shared_ptr<http::Router> router_;
  std::unique_ptr<http::Server> server_;
};

}  // namespace tavrix::desktop::testing
