// The acknowledgements of the alarm history over HTTP, for every client that has no desktop
// shell: POST /api/alarm-history/ack ({"id"} acknowledges that row, {"tagId"} the open
// unacknowledged rows of that tag) and POST /api/alarm-history/ack-all. They store what the
// shell's ack commands store, so an acknowledgement made in a browser outlives its page.
#pragma once

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::http { class Router; }

namespace tavrix::engines::alarm {

inline constexpr const char* kAlarmAckPath = "/api/alarm-history/ack";
inline constexpr const char* kAlarmAckAllPath = "/api/alarm-history/ack-all";
inline constexpr const char* kAlarmAckNeedsTargetText = "id or tagId required";

void register_alarm_history_routes(http::Router& router, database::SwappableDbPool& pool);

}  // namespace tavrix::engines::alarm
