// The application's whole router (app::build_api_router) served on a loopback port the kernel
// picks, with the route-side states the application would hand it: what an engine polls when a
// test or a bench runs it against the real routes. Header-only, for the programs that link
// tavrix_app (the shared test library stays below the application).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/api_router.h"
#include "core/result.h"
#include "devices/modbus/write_entry.h"
#include "http/server.h"
#include "tags/tag_csv_backup.h"

namespace tavrix::testing {

class ApplicationApi {
 public:
  ApplicationApi(core::TagCache& tag_cache, database::SwappableDbPool& pool)
      : router_(std::make_shared<http::Router>(
            app::build_api_router(tag_cache, pool, csv_backup_, {&modbus_writes_, &modbus_connector_}))),
        server_(kernel_port(), router_) {}

  Status start() { return server_.start(); }
  std::uint16_t port() const { return server_.port(); }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port()); }

 private:
  static http::ServerOptions kernel_port() {
    http::ServerOptions options;
    options.port = 0;
    return options;
  }

  // Declared before the router and the server: both refer to them until they go.
  tags::TagCsvBackup csv_backup_;
  devices::modbus::PendingWriteList modbus_writes_;
  devices::modbus::LibmodbusConnector modbus_connector_;
  std::shared_ptr<http::Router> router_;
  http::Server server_;
};

}  // namespace tavrix::testing
