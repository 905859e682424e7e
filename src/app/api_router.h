// The one router of the HTTP API: every subsystem's routes, each registered with the states it
// needs. Each call builds an independent router and has no side effects.
#pragma once
#include <memory>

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

http::Router build_api_router(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                              tags::TagCsvBackup& csv_backup, const devices::modbus::WriteOptions& modbus_writes,
                              engines::redundancy::RedundancyState* redundancy = nullptr,
                              const ServerRouteStates& server_states = {});

}  // namespace tavrix::app
