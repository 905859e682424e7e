#include "server/health_routes.h"

#include "core/logging.h"
#include "core/number_text.h"
#include "database/records/decode_body.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::server {

namespace {

using json = nlohmann::json;

http::Response health(http::Request&) { return http::status_success_message(kHealthMessage); }

// Read-only on every server; a failed count is 0, never an error.
http::Response count_tags(http::Request& request) {
  std::int64_t count = 0;
  {
    auto guard = request.context.pool->read_pool();
    auto rows = guard->query("SELECT COUNT(*) FROM tags");
    if (rows && !rows->empty() && !rows->front().empty()) {
      if (const auto* n = std::get_if<std::int64_t>(&rows->front().front())) count = *n;
    }
  }
  return http::status_success(json{{"count", count}});
}

// Only records the request in the console; nothing is written anywhere.
http::Response write_tag(http::Request& request) {
  auto payload = database::records::decode_body<database::records::TagWritePayload>(request.header("content-type"),
                                                                                   request.body);
  if (!payload) return http::refusal(payload);
  core::console_line(write_tag_line(payload.value->tag_name, payload.value->value));
  return http::status_success();
}

}  // namespace

std::string write_tag_line(const std::string& tag_name, double value) {
  std::string line = http::kApiLogPrefix;
  line += " write_tag ";
  line += tag_name;
  line += " = ";
  line += core::shortest_decimal(value);
  return line;
}

void register_health_routes(http::Router& router) {
  router.get("/health", health);
  router.get("/api/health", health);
  router.get("/api/comm-status", [](http::Request&) { return http::Response::json(json::object()); });
  router.get("/api/tags/count", count_tags);
  router.post("/api/tags/write", write_tag);
}

}  // namespace tavrix::server
