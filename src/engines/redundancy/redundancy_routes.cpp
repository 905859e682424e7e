/*
 * Three HTTP handlers share one RedundancyState: two GET routes answer from a snapshot of it, and
 * the POST route replaces its configuration. A posted configuration is decoded, upserted into the
 * configs table and then applied to the state, which wakes a waiting monitor. The handlers hold
 * the pool and the state by reference, so both must outlive the router's use of them.
 */
#include "engines/redundancy/redundancy_routes.h"

#include "http/body.h"
#include "database/swappable_pool.h"
#include "engines/redundancy/heartbeat.h"
#include "engines/redundancy/redundancy_state.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::engines::redundancy {
namespace {

constexpr const char* kUpsertSql =
    "INSERT INTO configs (key, value) VALUES ('redundancyConfig', ?) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

void register_redundancy_routes(http::Router& router, database::SwappableDbPool& pool, RedundancyState& state) {
  router.get(kHeartbeatPath, [&state](http::Request&) {
    return http::status_success(nlohmann::json{{"role", state.snapshot().role}});
  });

  router.get(kStatusPath, [&state](http::Request&) {
    // One copy serves all six fields, so they belong to the same moment. After a promotion
    // config_role still reads "STANDBY" while active_role reads "ACTIVE".
    const RedundancySnapshot s = state.snapshot();
    return http::Response::json(nlohmann::json{{"enabled", s.config.enabled},
                                               {"config_role", s.config.role},
                                               {"active_role", s.role},
                                               {"peer_url", s.config.peer_url},
                                               {"last_heartbeat_success", s.last_heartbeat_success},
                                               {"consecutive_failures", s.consecutive_failures}});
  });

  router.post(kConfigPath, [&pool, &state](http::Request& request) {
    auto config = http::decode_body<database::records::RedundancyConfig>(
        request.header("content-type"), request.body);
    if (!config) return http::refusal(config);
    // Stored first: the state follows only a configuration that the database holds.
    Status stored;
    {
      // The guard ends with this block, before apply_saved takes the state's locks; only the error
      // text leaves it, in `stored`.
      auto guard = pool.read_pool();
      auto done = guard->execute(kUpsertSql, {database::records::to_json(*config.value)});
      if (!done) stored = make_error(done.error());
    }
    if (!stored) return http::status_error(kConfigSaveFailedText + stored.error());
    state.apply_saved(*config.value);
    return http::status_success_message(kConfigSavedText);
  });
}

}  // namespace tavrix::engines::redundancy
