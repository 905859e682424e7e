// The records the back end writes and never reads back: polled values, engine event payloads
// and IPC command replies. Each is written as compact JSON with its keys in field order.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::core::json { class JsonWriter; }

namespace tavrix::database::records {

// The event that carries a TagUpdateBatch; the same bytes are the body of POST /api/rtu-ingest.
inline constexpr const char* kTagUpdatesEvent = "tag-updates";
inline constexpr const char* kAlarmsUpdatedEvent = "backend-alarms-updated";
inline constexpr const char* kLogicUpdatedEvent = "backend-logic-updated";
inline constexpr const char* kAnomalyTriggeredEvent = "backend-ai-anomaly-triggered";

// One polled or computed value; all three are texts.
struct TagUpdate {
  std::string key;
  std::string type;
  std::string value;
  bool operator==(const TagUpdate&) const = default;
};

struct TagUpdateBatch {
  std::vector<TagUpdate> tags;
};

struct ActiveAlarm {
  std::string id;
  std::string time;  // UTC "%H:%M:%S"
  std::string tag;
  std::string msg;
  std::string level;  // "Critical", "High" or "Warning"
  bool ack = false;
  std::string original_name;       // "_originalName"
  std::string condition;           // "_condition"
  double current_value = 0;        // "_currentValue"; null when not finite
  std::string severity;            // "_severity"
  std::optional<std::string> sound;            // "_sound"; null when none
  std::optional<std::uint32_t> sound_duration; // "_soundDuration"; null when none
};

struct LogicUpdate {
  std::map<std::string, std::map<std::string, double>> logic_outputs;
  std::map<std::string, double> virtual_memory;
};

struct AnomalyEvent {
  std::string tag_id;
  double value = 0;
  double mean = 0;
  double z_score = 0;
  std::string time;  // UTC "%Y-%m-%d %H:%M:%S"
};

struct FileContent {
  std::string file_path;  // "filePath"
  std::string content;
};

struct OpenFileResult {
  bool canceled = false;
  std::optional<std::string> file_path;  // absent when none
  std::optional<std::string> content;    // absent when none
};

struct OpenFilesResult {
  bool canceled = false;
  std::optional<std::vector<FileContent>> files;  // absent when none
};

struct SystemTelemetry {
  float cpu_usage = 0;
  std::uint64_t memory_mb = 0;
};

struct UpdateCheckResult {
  bool has_update = false;              // "hasUpdate"
  std::string current_version;          // "currentVersion"
  std::optional<std::string> latest_version;  // "latestVersion"; absent when none
  std::optional<std::string> error;           // absent when none
};

struct CommandOutcome {
  bool success = false;
  std::optional<std::string> error;  // absent when none
};

struct ModbusCommandResult {
  bool success = false;
  std::optional<std::string> message;     // absent when none
  std::optional<nlohmann::json> data;     // absent when none
  std::optional<nlohmann::json> results;  // absent when none
};

struct DocumentMatch {
  std::int64_t id = 0;
  std::string title;
  std::string content;
  std::string source;
  std::string created_at;
  double distance = 0;
};

struct ProjectListEntry {
  std::string id;
  std::string name;
  std::string path;
  double created_at = 0;  // "createdAt", milliseconds since 1970 written as a float
};

struct SymbolEntry {
  std::string id;
  std::string filename;
  std::string type;  // "svg" or "raster"
  std::string category;
  std::optional<std::string> content;  // absent when none
  std::optional<std::string> src;      // absent when none
};

struct FileCheckResult {
  std::string file_name;
  bool is_ok = false;
  std::string hash;
  std::uint64_t size = 0;
};

// Writers into an ordered writer (for composing) and to a whole text.
void write(core::json::JsonWriter& w, const TagUpdate& v);
void write(core::json::JsonWriter& w, const TagUpdateBatch& v);
void write(core::json::JsonWriter& w, const ActiveAlarm& v);
void write(core::json::JsonWriter& w, const LogicUpdate& v);
void write(core::json::JsonWriter& w, const AnomalyEvent& v);
void write(core::json::JsonWriter& w, const FileContent& v);
void write(core::json::JsonWriter& w, const OpenFileResult& v);
void write(core::json::JsonWriter& w, const OpenFilesResult& v);
void write(core::json::JsonWriter& w, const SystemTelemetry& v);
void write(core::json::JsonWriter& w, const UpdateCheckResult& v);
void write(core::json::JsonWriter& w, const CommandOutcome& v);
void write(core::json::JsonWriter& w, const ModbusCommandResult& v);
void write(core::json::JsonWriter& w, const DocumentMatch& v);
void write(core::json::JsonWriter& w, const ProjectListEntry& v);
void write(core::json::JsonWriter& w, const SymbolEntry& v);
void write(core::json::JsonWriter& w, const FileCheckResult& v);

std::string to_json(const TagUpdateBatch& v);  // the "tag-updates" payload and the ingest body
// The same bytes as to_json(TagUpdateBatch{tags}) without copying the list.
std::string tag_updates_json(const std::vector<TagUpdate>& tags);
std::string to_json(const std::vector<ActiveAlarm>& v);  // "backend-alarms-updated"
std::string to_json(const LogicUpdate& v);               // "backend-logic-updated"
std::string to_json(const std::vector<AnomalyEvent>& v); // "backend-ai-anomaly-triggered"
std::string to_json(const OpenFileResult& v);
std::string to_json(const OpenFilesResult& v);
std::string to_json(const SystemTelemetry& v);
std::string to_json(const UpdateCheckResult& v);
std::string to_json(const CommandOutcome& v);
std::string to_json(const ModbusCommandResult& v);
std::string to_json(const std::vector<DocumentMatch>& v);
std::string to_json(const std::vector<ProjectListEntry>& v);
std::string to_json(const std::vector<SymbolEntry>& v);
std::string to_json(const std::vector<FileCheckResult>& v);

// "_condition": the operator, one blank, the threshold in shortest form without ".0" ("> 50").
std::string alarm_condition_text(std::string_view condition, double threshold);

// "위험" -> "Critical", "경고" -> "High", anything else or none -> "Warning".
std::string alarm_level(const std::optional<std::string>& severity);

}  // namespace tavrix::database::records
