/*
 * Registers two POST handlers that acknowledge alarm history rows through the functions the shell
 * commands use. Each turns the outcome into a success or error status reply.
 */
#include "engines/alarm/alarm_history_routes.h"

#include <cstdint>
#include <limits>

#include "database/records/request_payloads.h"
#include "engines/alarm/alarm_history_commands.h"
#include "http/body.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::engines::alarm {

// Both handlers hold the pool by reference, so it must outlive the router's use of them.
void register_alarm_history_routes(http::Router& router, database::SwappableDbPool& pool) {
  router.post(kAlarmAckPath, [&pool](http::Request& request) {
    auto payload = http::decode_body<database::records::AlarmAckPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    const auto& p = *payload.value;
    Status done;
    // The id takes precedence: when both are sent, tagId is ignored. An empty tagId counts as
    // missing, so without an id it gets the error reply.
    if (p.id) {
      // An id past every row id acknowledges nothing, like an id that is not there.
      if (*p.id <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        done = ack_alarm(pool, static_cast<std::int64_t>(*p.id));
    } else if (p.tag_id && !p.tag_id->empty()) {
      done = ack_open_alarms_of_tag(pool, *p.tag_id);
    } else {
      return http::status_error(kAlarmAckNeedsTargetText);
    }
    if (!done) return http::status_error(done.error());
    return http::status_success();
  });

  router.post(kAlarmAckAllPath, [&pool](http::Request&) {
    const Status done = ack_all_alarms(pool);
    if (!done) return http::status_error(done.error());
    return http::status_success();
  });
}

}  // namespace tavrix::engines::alarm
