// The records that request bodies and query strings decode into before a route's handler runs.
// RedundancyConfig (POST /api/redundancy/config) is in automation_records.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json/record.h"

namespace tavrix::database::records {

// POST /api/control and /api/control-feedback.
struct ControlPayload {
  std::string tag_group;  // "tag_group", also "type"
  std::string id;
  double value = 0;
  bool operator==(const ControlPayload&) const = default;
};

// POST /api/tags/write.
struct TagWritePayload {
  std::string tag_name;  // "tag_name", also "tagName"
  double value = 0;
};

// POST /api/web-server/start.
struct WebServerStartPayload {
  std::optional<std::uint16_t> port;  // 80 when absent (the route's choice)
  std::optional<bool> allow_control;  // "allowControl"
};

// POST /api/configure-project and /api/clean-history.
struct ProjectPathPayload {
  std::optional<std::string> path;
};

// POST /api/plugins/toggle.
struct PluginTogglePayload {
  std::string id;
  bool installed = false;
};

// POST /api/bems/settings.
struct BemsSettingsPayload {
  std::optional<double> target_power;
  std::optional<double> target_cost;
};

// POST /api/users and PUT /api/users/{username}.
struct UserPayload {
  std::optional<std::string> user_id;  // "user_id", also "userId"
  std::optional<std::string> password;
  std::optional<nlohmann::json> permissions;
  // The password of the one who asks, with a new password: their own account's current one.
  std::optional<std::string> current_password;  // "currentPassword", also "current_password"
};

// POST /api/schedule.
struct ScheduleSavePayload {
  std::optional<std::string> id;
  std::optional<nlohmann::json> data;  // a ScheduleData, stored as given
  std::optional<bool> enabled;
};

// Body of POST /api/alarm-history/ack: one row by its id, or the open rows of one tag.
struct AlarmAckPayload {
  std::optional<std::uint64_t> id;  // row ids are positive
  std::optional<std::string> tag_id;
};

// Query of GET /api/tags and GET /api/tags/by-type/{tag_type}.
struct TagListQuery {
  std::optional<bool> all;
};

// Query of GET /api/tag-history.
struct TagHistoryQuery {
  std::string tag_ids;  // separated by ","
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::uint64_t> limit;  // rows per requested tag
};

// Query of DELETE /api/tag-history.
struct TagHistoryDeleteQuery {
  std::optional<std::string> tag_ids;
};

// Query of GET /api/project-file.
struct ProjectFileQuery {
  std::optional<std::string> name;
};

}  // namespace tavrix::database::records

TAVRIX_JSON_RECORD(tavrix::database::records::ControlPayload);
TAVRIX_JSON_RECORD(tavrix::database::records::TagWritePayload);
TAVRIX_JSON_RECORD(tavrix::database::records::WebServerStartPayload);
TAVRIX_JSON_RECORD(tavrix::database::records::ProjectPathPayload);
TAVRIX_JSON_RECORD(tavrix::database::records::PluginTogglePayload);
TAVRIX_JSON_RECORD(tavrix::database::records::BemsSettingsPayload);
TAVRIX_JSON_RECORD(tavrix::database::records::UserPayload);
TAVRIX_JSON_RECORD(tavrix::database::records::ScheduleSavePayload);
TAVRIX_JSON_RECORD(tavrix::database::records::AlarmAckPayload);
TAVRIX_JSON_RECORD(tavrix::database::records::TagListQuery);
TAVRIX_JSON_RECORD(tavrix::database::records::TagHistoryQuery);
TAVRIX_JSON_RECORD(tavrix::database::records::TagHistoryDeleteQuery);
TAVRIX_JSON_RECORD(tavrix::database::records::ProjectFileQuery);
