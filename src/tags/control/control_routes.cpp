/*
 * Serves the two control endpoints and writes the audit trail for them. Each handler decodes the
 * body, notes the cached value, runs the write and adds an audit row only if the write succeeded.
 * A control request goes through logic_control and may reach a device, whereas feedback goes
 * straight to the store.
 */
#include "tags/control/control_routes.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/audit_log.h"
#include "tags/log_target.h"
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

// One CONTROL row per write that went through; a failed row is logged and does not undo the write.
void audit_control(const database::SwappableDbPool& shared, const std::string& user, const std::string& tag_group,
                   const std::string& id, std::optional<double> previous, double value, bool feedback) {
  // prev_value is JSON null when the cache held nothing for the tag, which keeps an unknown
  // previous value distinct from 0.
  database::AuditRow row{user, database::kAuditControl, id,
                         {{"tag_type", tag_group},
                          {"tag_id", id},
                          {"prev_value", previous ? nlohmann::json(*previous) : nlohmann::json()},
                          {"new_value", value},
                          {"feedback", feedback}},
                         std::nullopt};
  auto guard = shared.read_pool();
  if (auto written = database::append_audit_row(guard.pool(), row); !written)
    core::logger(kTagsLogTarget)->error("control audit row not written for {}: {}", id, written.error());
}

}  // namespace

// Prints the posted value to the console and stores it through store_control_value, the same
// function logic_control uses, so both paths share its number format and failure rules.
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
  // The pool and the cache are captured by reference and must outlive the router; options is
  // copied into the handler.
  router.post("/api/control", [&pool, &cache, options](http::Request& request) {
    auto payload = http::decode_body<ControlPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    const ControlRequest control{payload.value->tag_group, payload.value->id, payload.value->value,
                                 request.server_type};
    // Taken before the write, because storing is handed this cache as its mirror; read afterwards,
    // it could already show the new value.
    const auto previous = cache.get(control.id);
    const auto written = logic_control(pool, cache, control, options);
    // A failed write returns here, so no audit row claims a change.
    if (!written) return reply(make_error(written.error()));
    // The log keeps what reached the device, not what was asked.
    audit_control(pool, request.user, control.tag_group, control.id, previous, *written, false);
    return reply({});
  });
  router.post("/api/control-feedback", [&pool, &cache](http::Request& request) {
    auto payload = http::decode_body<ControlPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    const auto& p = *payload.value;
    const auto previous = cache.get(p.id);
    const Status done = control_feedback(pool, cache, p.tag_group, p.id, p.value);
    // The row carries the posted value unchanged, with feedback set to true to tell it from a
    // write made by logic_control.
    if (done) audit_control(pool, request.user, p.tag_group, p.id, previous, p.value, true);
    return reply(done);
  });
}

}  // namespace tavrix::tags::control
