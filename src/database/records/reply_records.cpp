/*
 * Turns the back end's outgoing records into JSON text. Each record has a write overload that
 * appends one object to a JsonWriter, and the to_json functions wrap these through write_one for a
 * single object or write_list for an array. Composite records call the overloads of their parts on
 * the same writer, so begin and end calls must stay balanced. An optional is handled in one of two
 * ways: field_or_null keeps the key with null, field_if leaves the key out.
 */
#include "database/records/reply_records.h"

#include "core/json/writer.h"
#include "core/number_text.h"

namespace tavrix::database::records {

using core::json::JsonWriter;

namespace {

// The write overload is picked by the type of v, so a new record needs only its overload declared
// in the header before it can be used here.
template <class T>
std::string write_one(const T& v) {
  JsonWriter w;
  write(w, v);
  return w.take();
}

// Keeps the vector's order and adds no wrapper object; an empty list gives [].
template <class T>
std::string write_list(const std::vector<T>& list) {
  JsonWriter w;
  w.begin_array();
  for (const auto& v : list) write(w, v);
  w.end_array();
  return w.take();
}

}  // namespace

// The blank is added even when the condition is empty, so an empty condition with threshold 50
// gives " 50".
std::string alarm_condition_text(std::string_view condition, double threshold) {
  std::string out(condition);
  out += ' ';
  out += core::shortest_decimal(threshold);
  return out;
}

// Compares whole texts byte for byte without trimming, so a severity with a trailing blank falls
// through to "Warning". The presence test must come first, as reading an empty optional is
// undefined.
std::string alarm_level(const std::optional<std::string>& severity) {
  if (severity && *severity == "위험") return "Critical";
  if (severity && *severity == "경고") return "High";
  return "Warning";
}

// The value goes out as a JSON string even when it holds a number, for example "12.5" in quotes.
void write(JsonWriter& w, const TagUpdate& v) {
  w.begin_object().field("key", v.key).field("type", v.type).field("value", v.value).end_object();
}

namespace {

// Shared by the TagUpdateBatch overload and tag_updates_json, which keeps their bytes identical.
// Change the wrapper object here and both follow.
void write_tag_updates(JsonWriter& w, const std::vector<TagUpdate>& tags) {
  w.begin_object().key("tags").begin_array();
  for (const auto& t : tags) write(w, t);
  w.end_array().end_object();
}

}  // namespace

void write(JsonWriter& w, const TagUpdateBatch& v) { write_tag_updates(w, v.tags); }

// Writes the same twelve keys for each alarm: an absent sound or duration becomes null rather than
// dropping its key.
void write(JsonWriter& w, const ActiveAlarm& v) {
  w.begin_object()
      .field("id", v.id)
      .field("time", v.time)
      .field("tag", v.tag)
      .field("msg", v.msg)
      .field("level", v.level)
      .field("ack", v.ack)
      .field("_originalName", v.original_name)
      .field("_condition", v.condition)
      .field_f64("_currentValue", v.current_value)  // null when not finite
      .field("_severity", v.severity)
      .field_or_null("_sound", v.sound)
      .field_or_null("_soundDuration", v.sound_duration)
      .end_object();
}

// One node "n1" with output "out" 1.5 and a memory entry "m" 0.5 gives
// {"logic_outputs":{"n1":{"out":1.5}},"virtual_memory":{"m":0.5}}. The std::map members fix the
// key order by name, so equal states give equal text.
void write(JsonWriter& w, const LogicUpdate& v) {
  w.begin_object().key("logic_outputs").begin_object();
  for (const auto& [node, outputs] : v.logic_outputs) {
    w.key(node).begin_object();
    for (const auto& [name, value] : outputs) w.field_f64(name, value);
    // Closes this node's object inside the loop; a node without outputs still appears, as {}.
    w.end_object();
  }
  w.end_object().key("virtual_memory").begin_object();
  for (const auto& [name, value] : v.virtual_memory) w.field_f64(name, value);
  w.end_object().end_object();
}

// The three numbers go through field_f64, so one that is NaN or infinite is written as null.
void write(JsonWriter& w, const AnomalyEvent& v) {
  w.begin_object()
      .field("tag_id", v.tag_id)
      .field_f64("value", v.value)
      .field_f64("mean", v.mean)
      .field_f64("z_score", v.z_score)
      .field("time", v.time)
      .end_object();
}

void write(JsonWriter& w, const FileContent& v) {
  w.begin_object().field("filePath", v.file_path).field("content", v.content).end_object();
}

// A cancelled dialog with neither path nor content gives just {"canceled":true}.
void write(JsonWriter& w, const OpenFileResult& v) {
  w.begin_object()
      .field("canceled", v.canceled)
      .field_if("filePath", v.file_path)
      .field_if("content", v.content)
      .end_object();
}

void write(JsonWriter& w, const OpenFilesResult& v) {
  w.begin_object().field("canceled", v.canceled);
  // An engaged but empty list still writes "files":[]; only an empty optional leaves the key out.
  if (v.files) {
    w.key("files").begin_array();
    for (const auto& f : *v.files) write(w, f);
    w.end_array();
  }
  w.end_object();
}

void write(JsonWriter& w, const SystemTelemetry& v) {
  // The load is written as a float. Widened to double, 0.1f would become 0.10000000149011612.
  w.begin_object().key("cpu_usage").f32(v.cpu_usage).field_u64("memory_mb", v.memory_mb).end_object();
}

void write(JsonWriter& w, const UpdateCheckResult& v) {
  w.begin_object()
      .field("hasUpdate", v.has_update)
      .field("currentVersion", v.current_version)
      .field_if("latestVersion", v.latest_version)
      .field_if("error", v.error)
      .end_object();
}

void write(JsonWriter& w, const CommandOutcome& v) {
  w.begin_object().field("success", v.success).field_if("error", v.error).end_object();
}

// Nothing ties the optional parts to success; whatever combination the caller sets is written.
void write(JsonWriter& w, const ModbusCommandResult& v) {
  w.begin_object()
      .field("success", v.success)
      .field_if("message", v.message)
      .field_if("data", v.data)
      .field_if("results", v.results)
      .end_object();
}

void write(JsonWriter& w, const DocumentMatch& v) {
  w.begin_object()
      .field_i64("id", v.id)
      .field("title", v.title)
      .field("content", v.content)
      .field("source", v.source)
      .field("created_at", v.created_at)
      .field_f64("distance", v.distance)
      .end_object();
}

// The creation time is a double, which holds whole milliseconds exactly up to 2^53.
void write(JsonWriter& w, const ProjectListEntry& v) {
  w.begin_object()
      .field("id", v.id)
      .field("name", v.name)
      .field("path", v.path)
      .field_f64("createdAt", v.created_at)
      .end_object();
}

// No check links the type to content or src; whichever of the two is set is written.
void write(JsonWriter& w, const SymbolEntry& v) {
  w.begin_object()
      .field("id", v.id)
      .field("filename", v.filename)
      .field("type", v.type)
      .field("category", v.category)
      .field_if("content", v.content)
      .field_if("src", v.src)
      .end_object();
}

void write(JsonWriter& w, const FileCheckResult& v) {
  w.begin_object()
      .field("file_name", v.file_name)
      .field("is_ok", v.is_ok)
      .field("hash", v.hash)
      .field_u64("size", v.size)
      .end_object();
}

std::string to_json(const TagUpdateBatch& v) { return write_one(v); }
// Takes the bare vector, so a caller need not build a TagUpdateBatch and copy its tags.
std::string tag_updates_json(const std::vector<TagUpdate>& tags) {
  JsonWriter w;
  write_tag_updates(w, tags);
  return w.take();
}
std::string to_json(const std::vector<ActiveAlarm>& v) { return write_list(v); }
std::string to_json(const LogicUpdate& v) { return write_one(v); }
std::string to_json(const std::vector<AnomalyEvent>& v) { return write_list(v); }
std::string to_json(const OpenFileResult& v) { return write_one(v); }
std::string to_json(const OpenFilesResult& v) { return write_one(v); }
std::string to_json(const SystemTelemetry& v) { return write_one(v); }
std::string to_json(const UpdateCheckResult& v) { return write_one(v); }
std::string to_json(const CommandOutcome& v) { return write_one(v); }
std::string to_json(const ModbusCommandResult& v) { return write_one(v); }
std::string to_json(const std::vector<DocumentMatch>& v) { return write_list(v); }
std::string to_json(const std::vector<ProjectListEntry>& v) { return write_list(v); }
std::string to_json(const std::vector<SymbolEntry>& v) { return write_list(v); }
std::string to_json(const std::vector<FileCheckResult>& v) { return write_list(v); }

}  // namespace tavrix::database::records
