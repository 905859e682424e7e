/*
 * Registers two health paths that answer with a fixed message, and a status path that asks
 * `modbus_polling` anew for each request.
 */
#include "server/health_routes.h"

#include <nlohmann/json.hpp>

#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::server {

namespace {

http::Response health(http::Request&) { return http::status_success_message(kHealthMessage); }

}  // namespace

void register_health_routes(http::Router& router, ModbusPolling modbus_polling) {
  router.get("/health", health, http::Lane::kCheap);
  router.get("/api/health", health, http::Lane::kCheap);
  router.get(
      "/api/comm-status",
      [modbus_polling = std::move(modbus_polling)](http::Request&) {
        nlohmann::json status = nlohmann::json::object();
        // Without a function the key is left out, so a client can tell "not known" from false.
        if (modbus_polling) status["modbus_polling"] = modbus_polling();
        return http::Response::json(status);
      },
      http::Lane::kCheap);
}

}  // namespace tavrix::server
