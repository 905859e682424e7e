#include "database/config_routes.h"

#include <nlohmann/json.hpp>

#include "database/config_store.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::database {

using json = nlohmann::json;

void register_config_routes(http::Router& router, SwappableDbPool& pool) {
  router.get("/api/configs", [&pool](http::Request& request) {
    // The desktop window and the engines need the device tokens; on the web and mobile servers
    // only an administrator's session does.
    const bool clear = request.server_type == http::ServerType::kLoopback || request.admin_session;
    json data = json::object();
    {
      auto guard = pool.read_pool();
      data = read_configs(guard.pool(), clear ? ConfigSecrets::kClear : ConfigSecrets::kMasked);
    }
    return http::status_success(json{{"data", std::move(data)}});
  });

  router.post("/api/configs", [&pool](http::Request& request) {
    // Any JSON value is accepted here; a non-object stores nothing.
    auto body = http::decode_body<json>(request.header("content-type"), request.body);
    if (!body) return http::refusal(body);
    ConfigSaveOutcome outcome;
    {
      auto guard = pool.read_pool();
      outcome = save_configs(guard.pool(), *body.value);
    }
    if (!outcome.failures.empty()) return http::status_error(outcome.message());
    // An older configuration file may carry keys this version no longer stores.
    if (!outcome.unknown_keys.empty()) return http::status_success_message(outcome.message());
    return http::status_success();
  });
}

}  // namespace tavrix::database
