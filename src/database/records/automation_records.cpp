/*
 * Maps the automation records to JSON: for each record type, desc() returns a table that ties
 * struct members to key names and marks how a missing key is treated. The specialisations come
 * from the TAVRIX_JSON_RECORD lines in the header, so a new record needs its struct, such a line
 * and a desc() here. The tables are function-local statics, built on first use under C++'s
 * thread-safe initialisation, so the returned references stay valid after the call. The to_json
 * functions go through the same tables, which makes row order the key order of the output.
 */
#include "database/records/automation_records.h"

#include "core/json/writer.h"

using tavrix::core::json::field;
using tavrix::core::json::FieldDesc;
using tavrix::core::json::Presence;
using tavrix::core::json::RecordDesc;
namespace r = tavrix::database::records;

// A kDefault member keeps its struct initialiser when the key is missing, so a rule without
// "enabled" is off. The kOptional members are std::optional, which keeps a missing text apart from
// an empty one.
const RecordDesc& tavrix::core::json::RecordTraits<r::AlarmConfig>::desc() {
  // Static like d below: d is built once from these rows and outlives the call, so the rows get
  // the same lifetime.
  static const FieldDesc fields[] = {
      field<&r::AlarmConfig::id>("id"),
      field<&r::AlarmConfig::enabled>("enabled", Presence::kDefault),
      field<&r::AlarmConfig::tag_name>("tagName", Presence::kDefault),
      field<&r::AlarmConfig::condition>("condition", Presence::kDefault),
      field<&r::AlarmConfig::threshold>("threshold", Presence::kDefault),
      field<&r::AlarmConfig::message>("message", Presence::kOptional),
      field<&r::AlarmConfig::name>("name", Presence::kOptional),
      field<&r::AlarmConfig::severity>("severity", Presence::kOptional),
      field<&r::AlarmConfig::sound>("sound", Presence::kOptional),
      field<&r::AlarmConfig::sound_duration>("soundDuration", Presence::kOptional),
  };
  static const RecordDesc d{"AlarmConfig", fields};
  return d;
}

// A node without "config" gets an empty map. The config values are raw nlohmann::json, so their
// types are not checked by this table and are left to the code that uses the node.
const RecordDesc& tavrix::core::json::RecordTraits<r::LogicNode>::desc() {
  static const FieldDesc fields[] = {
      field<&r::LogicNode::id>("id"),
      field<&r::LogicNode::type>("type"),
      field<&r::LogicNode::label>("label", Presence::kOptional),
      field<&r::LogicNode::config>("config", Presence::kDefault),
  };
  static const RecordDesc d{"LogicNode", fields};
  return d;
}

// No row carries a Presence, since a wire means nothing without both of its ends. Whether the
// named nodes exist is not checked here.
const RecordDesc& tavrix::core::json::RecordTraits<r::LogicConnection>::desc() {
  static const FieldDesc fields[] = {
      field<&r::LogicConnection::id>("id"),
      field<&r::LogicConnection::from_node>("fromNode"),
      field<&r::LogicConnection::from_pin>("fromPin"),
      field<&r::LogicConnection::to_node>("toNode"),
      field<&r::LogicConnection::to_pin>("toPin"),
  };
  static const RecordDesc d{"LogicConnection", fields};
  return d;
}

// Nests the two tables above through the vector members. A page with nodes but no "connections"
// key reads as a page with no wires.
const RecordDesc& tavrix::core::json::RecordTraits<r::WireData>::desc() {
  static const FieldDesc fields[] = {
      field<&r::WireData::nodes>("nodes"),
      field<&r::WireData::connections>("connections", Presence::kDefault),
  };
  static const RecordDesc d{"WireData", fields};
  return d;
}

// Only "name" and "tags" go without a mark. The limits stay empty when absent, so the reader can
// tell "no limit given" from a limit of 0. Note the capitals in "retentionMB".
const RecordDesc& tavrix::core::json::RecordTraits<r::HistoryModel>::desc() {
  static const FieldDesc fields[] = {
      field<&r::HistoryModel::id>("id", Presence::kOptional),
      field<&r::HistoryModel::name>("name"),
      field<&r::HistoryModel::method>("method", Presence::kOptional),
      field<&r::HistoryModel::interval>("interval", Presence::kOptional),
      field<&r::HistoryModel::tags>("tags"),
      field<&r::HistoryModel::save_path>("savePath", Presence::kOptional),
      field<&r::HistoryModel::save_method>("saveMethod", Presence::kOptional),
      field<&r::HistoryModel::retention_days>("retentionDays", Presence::kOptional),
      field<&r::HistoryModel::retention_mb>("retentionMB", Presence::kOptional),
      field<&r::HistoryModel::value_scale>("valueScale", Presence::kOptional),
  };
  static const RecordDesc d{"HistoryModel", fields};
  return d;
}

// The table fills in no 1 or 0 for absent "activeValue" and "inactiveValue"; they stay empty and
// the user of the schedule must supply them.
const RecordDesc& tavrix::core::json::RecordTraits<r::ScheduleData>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ScheduleData::grid>("grid"),
      field<&r::ScheduleData::inverted>("inverted", Presence::kDefault),
      field<&r::ScheduleData::exclude_weekend>("excludeWeekend", Presence::kDefault),
      field<&r::ScheduleData::exclude_holiday>("excludeHoliday", Presence::kDefault),
      field<&r::ScheduleData::effective_start>("effectiveStart", Presence::kOptional),
      field<&r::ScheduleData::effective_end>("effectiveEnd", Presence::kOptional),
      field<&r::ScheduleData::active_value>("activeValue", Presence::kOptional),
      field<&r::ScheduleData::inactive_value>("inactiveValue", Presence::kOptional),
  };
  static const RecordDesc d{"ScheduleData", fields};
  return d;
}

// The keys are snake_case here, unlike the camelCase of the tables above; renaming one breaks
// settings already stored.
const RecordDesc& tavrix::core::json::RecordTraits<r::RedundancyConfig>::desc() {
  static const FieldDesc fields[] = {
      field<&r::RedundancyConfig::enabled>("enabled"),
      field<&r::RedundancyConfig::role>("role"),
      field<&r::RedundancyConfig::peer_url>("peer_url"),
      field<&r::RedundancyConfig::interval_sec>("interval_sec"),
      field<&r::RedundancyConfig::fail_threshold>("fail_threshold"),
  };
  static const RecordDesc d{"RedundancyConfig", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::PluginConfig>::desc() {
  static const FieldDesc fields[] = {
      field<&r::PluginConfig::id>("id"),
      field<&r::PluginConfig::name>("name"),
      field<&r::PluginConfig::installed>("installed"),
      field<&r::PluginConfig::desc>("desc"),
      field<&r::PluginConfig::coming_soon>("coming_soon", Presence::kDefault),
  };
  static const RecordDesc d{"PluginConfig", fields};
  return d;
}

namespace tavrix::database::records {

// Differs from a default-constructed RedundancyConfig, which has an empty role and zeros for the
// interval and the threshold. peer_url is left unset, as redundancy is off.
RedundancyConfig fallback_redundancy_config() {
  RedundancyConfig c;
  c.enabled = false;
  c.role = "SINGLE";
  c.interval_sec = 2;
  c.fail_threshold = 3;
  return c;
}

std::string to_json(const RedundancyConfig& config) {
  core::json::JsonWriter w;
  core::json::write_record(w, config);
  return w.take();
}

// Writes a bare array with the plug-ins in vector order; an empty list gives [].
std::string to_json(const std::vector<PluginConfig>& plugins) {
  core::json::JsonWriter w;
  w.begin_array();
  for (const auto& p : plugins) core::json::write_record(w, p);
  w.end_array();
  return w.take();
}

}  // namespace tavrix::database::records
