#include "tags/control/control_routes.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::tags::control {
namespace {

http::Response reply(const Status& status) {
  return status ? http::status_success() : http::status_error(status.error());
}

}  // namespace

Status control_feedback(const database::SwappableDbPool& shared, core::TagCache& cache, const std::string& tag_group,
                        const std::string& id, double value) {
  auto guard = shared.read_pool();
  core::console_line(fmt::format("{} control_feedback [{}] {} = {}", http::kApiLogPrefix, tag_group, id,
                                 core::shortest_decimal(value)));
  return store_control_value(guard.pool(), cache, id, value);
}

void register_control_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& cache,
                             ControlOptions options) {
  using database::records::ControlPayload;
  router.post("/api/control", [&pool, &cache, options](http::Request& request) {
    auto payload = http::decode_body<ControlPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    const ControlRequest control{payload.value->tag_group, payload.value->id, payload.value->value,
                                 request.server_type};
    return reply(logic_control(pool, cache, control, options));
  });
  router.post("/api/control-feedback", [&pool, &cache](http::Request& request) {
    auto payload = http::decode_body<ControlPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    return reply(control_feedback(pool, cache, payload.value->tag_group, payload.value->id, payload.value->value));
  });
}

}  // namespace tavrix::tags::control
