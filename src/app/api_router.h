// The one router of the HTTP API: every subsystem's routes, each registered with the states it
// needs. Each call builds an independent router and has no side effects.
#pragma once
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>

#include "http/router.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::tags { class TagCsvBackup; }
namespace tavrix::devices::modbus { struct WriteOptions; }
namespace tavrix::engines::redundancy { class RedundancyState; }
namespace tavrix::server { class NetworkServers; class TagFeed; }

namespace tavrix::app {

// The servers' own routes and the tag feed, when the caller owns them (the application does).
struct ServerRouteStates {
  server::NetworkServers* servers = nullptr;
  std::shared_ptr<server::TagFeed> tag_feed;
};

// What the application's start-up hands the routes from its settings.
struct ApiRouterSettings {
  std::optional<std::filesystem::path> bacnet_write_trace_file;  // none: BACnet writes are not traced
  // Set to what leaves the login sessions for the process an in-application restart starts;
  // the router's sessions are taken over from that hand-over at the build (null: neither).
  std::function<void()>* save_sessions_for_restart = nullptr;
  // Whether the native Modbus engine polls, for GET /api/comm-status (empty: not told).
  std::function<bool()> modbus_polling;
};

http::Router build_api_router(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                              tags::TagCsvBackup& csv_backup, const devices::modbus::WriteOptions& modbus_writes,
                              engines::redundancy::RedundancyState* redundancy = nullptr,
                              const ServerRouteStates& server_states = {}, const ApiRouterSettings& settings = {});

}  // namespace tavrix::app
