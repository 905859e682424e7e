#include "server/health_routes.h"

#include <nlohmann/json.hpp>

#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::server {

namespace {

http::Response health(http::Request&) { return http::status_success_message(kHealthMessage); }

}  // namespace

void register_health_routes(http::Router& router) {
  router.get("/health", health, http::Lane::kCheap);
  router.get("/api/health", health, http::Lane::kCheap);
  router.get("/api/comm-status", [](http::Request&) { return http::Response::json(nlohmann::json::object()); },
             http::Lane::kCheap);
}

}  // namespace tavrix::server
