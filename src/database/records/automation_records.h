// The records through which the front end configures the automation engines: alarm rules,
// wire-sheet pages, history models, schedules, redundancy settings, the plug-in catalogue.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.h"

namespace tavrix::database::records {

// The limit of an alarm rule: a JSON number or a text the alarm engine converts itself.
struct Threshold : core::json::NumberOrText {
  static constexpr std::string_view kEnumName = "Threshold";
};

struct AlarmConfig {
  std::string id;
  bool enabled = false;
  std::string tag_name;  // "tagName"
  std::string condition;
  Threshold threshold;   // the number 0 when missing
  std::optional<std::string> message;
  std::optional<std::string> name;
  std::optional<std::string> severity;
  std::optional<std::string> sound;
  std::optional<std::uint32_t> sound_duration;  // "soundDuration"
};

struct LogicNode {
  std::string id;
  std::string type;
  std::optional<std::string> label;
  std::map<std::string, nlohmann::json> config;
};

struct LogicConnection {
  std::string id;
  std::string from_node;  // "fromNode"
  std::string from_pin;   // "fromPin"
  std::string to_node;    // "toNode"
  std::string to_pin;     // "toPin"
};

struct WireData {
  std::vector<LogicNode> nodes;
  std::vector<LogicConnection> connections;
};

// "wiresheet.sws": page id -> page; a repeated page id keeps the later page.
using WirePages = std::map<std::string, WireData>;

struct HistoryModel {
  std::optional<std::string> id;
  std::string name;
  std::optional<std::string> method;
  std::optional<std::string> interval;
  std::vector<std::string> tags;
  std::optional<std::string> save_path;         // "savePath"
  std::optional<std::string> save_method;       // "saveMethod"
  std::optional<std::uint32_t> retention_days;  // "retentionDays"
  std::optional<std::uint32_t> retention_mb;    // "retentionMB"
  std::optional<double> value_scale;            // "valueScale"
};

struct ScheduleData {
  std::vector<std::vector<bool>> grid;  // 7 rows from Sunday, 48 half hours each; not checked
  bool inverted = false;
  bool exclude_weekend = false;  // "excludeWeekend"
  bool exclude_holiday = false;  // "excludeHoliday"
  std::optional<std::string> effective_start;  // "effectiveStart", "%Y-%m-%d"
  std::optional<std::string> effective_end;    // "effectiveEnd"
  std::optional<double> active_value;          // "activeValue"; 1 when absent
  std::optional<double> inactive_value;        // "inactiveValue"; 0 when absent
};

struct RedundancyConfig {
  bool enabled = false;
  std::string role;
  std::string peer_url;
  std::uint64_t interval_sec = 0;
  std::uint32_t fail_threshold = 0;
  bool operator==(const RedundancyConfig&) const = default;
};

// What the redundancy monitor works with when nothing usable is stored.
RedundancyConfig fallback_redundancy_config();

struct PluginConfig {
  std::string id;
  std::string name;
  bool installed = false;
  std::string desc;
  bool coming_soon = false;
  bool operator==(const PluginConfig&) const = default;
};

// Written with every key, in field order.
std::string to_json(const RedundancyConfig& config);
std::string to_json(const std::vector<PluginConfig>& plugins);

}  // namespace tavrix::database::records

TAVRIX_JSON_RECORD(tavrix::database::records::AlarmConfig);
TAVRIX_JSON_RECORD(tavrix::database::records::LogicNode);
TAVRIX_JSON_RECORD(tavrix::database::records::LogicConnection);
TAVRIX_JSON_RECORD(tavrix::database::records::WireData);
TAVRIX_JSON_RECORD(tavrix::database::records::HistoryModel);
TAVRIX_JSON_RECORD(tavrix::database::records::ScheduleData);
TAVRIX_JSON_RECORD(tavrix::database::records::RedundancyConfig);
TAVRIX_JSON_RECORD(tavrix::database::records::PluginConfig);
