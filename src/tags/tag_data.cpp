#include "tags/tag_data.h"


#include <glib.h>
#include <sqlite3.h>

#include "core/json/writer.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/connection.h"

namespace tavrix::tags {

namespace {

enum Column : int {
  kId = 0, kName, kType, kAlias, kMobileExpose, kAddress, kUnit, kScale, kDeadband,
  kDescription, kValue, kComment, kRangeMin, kRangeMax, kOffLabel, kOnLabel, kPriority,
  kAiAnomaly, kDataType, kCommPort, kReadExpr, kWriteExpr, kBemsCategory,
};

std::optional<std::string> owned_text(const database::Statement& row, int col) {
  auto view = text_column(row, col);
  if (!view) return std::nullopt;
  return std::string(*view);
}

double number_column(const database::Statement& row, int col, double fallback) {
  return tags::number_column(row, col).value_or(fallback);
}

bool bool_column(const database::Statement& row, int col, bool fallback) {
  switch (row.column_type(col)) {
    case SQLITE_INTEGER: return row.int64(col) != 0;
    case SQLITE_FLOAT: return row.real(col) != 0.0;
    default: return fallback;
  }
}

void append_optional(std::string& out, std::string_view key, const std::optional<std::string>& text) {
  out += key;
  if (text) {
    append_json_string(out, *text);
  } else {
    out += "null";
  }
}

// The row's optional text column, checked and escaped in one pass.
void append_column(std::string& out, std::string_view key, const database::Statement& row, int col) {
  out += key;
  if (row.column_type(col) != SQLITE_TEXT ||
      !core::json::append_json_string(out, row.text_view(col), core::json::InvalidUtf8::kReject))
    out += "null";
}

void append_bool(std::string& out, std::string_view key, bool value) {
  out += key;
  out += value ? "true" : "false";
}

void append_number(std::string& out, std::string_view key, double value) {
  out += key;
  out += core::json_number(value);
}

void append_text(std::string& out, std::string_view key, std::string_view text) {
  out += key;
  append_json_string(out, text);
}

}  // namespace

// Numbers, blobs and NULL do not read as text, as for any typed reader of a VARCHAR column.
std::optional<std::string_view> text_column(const database::Statement& row, int col) {
  if (row.column_type(col) != SQLITE_TEXT) return std::nullopt;
  std::string_view text = row.text_view(col);
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::optional<double> number_column(const database::Statement& row, int col) {
  switch (row.column_type(col)) {
    case SQLITE_FLOAT: return row.real(col);
    case SQLITE_INTEGER: return static_cast<double>(row.int64(col));
    default: return std::nullopt;
  }
}

std::string upper_case(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return core::ascii_upper(text);
  gchar* upper = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string out(upper);
  g_free(upper);
  return out;
}

std::optional<TagData> read_tag_row(const database::Statement& row) {
  auto id = text_column(row, kId);
  auto name = text_column(row, kName);
  auto type = text_column(row, kType);
  if (!id || !name || !type) return std::nullopt;
  TagData tag;
  tag.id = *id;
  tag.name = *name;
  tag.type = *type;
  tag.alias = owned_text(row, kAlias);
  tag.mobile_expose = bool_column(row, kMobileExpose, true);
  tag.address = owned_text(row, kAddress);
  tag.unit = owned_text(row, kUnit);
  tag.scale = number_column(row, kScale, 1.0);
  tag.deadband = number_column(row, kDeadband, 0.0);
  tag.description = owned_text(row, kDescription);
  tag.value = owned_text(row, kValue);
  tag.comment = owned_text(row, kComment);
  tag.range_min = owned_text(row, kRangeMin);
  tag.range_max = owned_text(row, kRangeMax);
  tag.off_label = owned_text(row, kOffLabel);
  tag.on_label = owned_text(row, kOnLabel);
  tag.priority = owned_text(row, kPriority);
  tag.ai_anomaly = bool_column(row, kAiAnomaly, false);
  tag.data_type = owned_text(row, kDataType);
  tag.comm_port = owned_text(row, kCommPort);
  tag.read_expr = owned_text(row, kReadExpr);
  tag.write_expr = owned_text(row, kWriteExpr);
  tag.bems_category = owned_text(row, kBemsCategory);
  return tag;
}

bool append_tag_row_json(std::string& out, const database::Statement& row, std::string_view* id_out,
                         std::string_view* type_out) {
  auto id = text_column(row, kId);
  auto name = text_column(row, kName);
  auto type = text_column(row, kType);
  if (!id || !name || !type) return false;
  if (id_out) *id_out = *id;
  if (type_out) *type_out = *type;
  append_text(out, "{\"id\":", *id);
  append_text(out, ",\"name\":", *name);
  append_text(out, ",\"type\":", *type);
  append_column(out, ",\"alias\":", row, kAlias);
  append_bool(out, ",\"mobile_expose\":", bool_column(row, kMobileExpose, true));
  append_column(out, ",\"address\":", row, kAddress);
  append_column(out, ",\"unit\":", row, kUnit);
  append_number(out, ",\"scale\":", number_column(row, kScale, 1.0));
  append_number(out, ",\"deadband\":", number_column(row, kDeadband, 0.0));
  append_column(out, ",\"description\":", row, kDescription);
  append_column(out, ",\"value\":", row, kValue);
  append_column(out, ",\"comment\":", row, kComment);
  append_column(out, ",\"range_min\":", row, kRangeMin);
  append_column(out, ",\"range_max\":", row, kRangeMax);
  append_column(out, ",\"off_label\":", row, kOffLabel);
  append_column(out, ",\"on_label\":", row, kOnLabel);
  append_column(out, ",\"priority\":", row, kPriority);
  append_bool(out, ",\"ai_anomaly\":", bool_column(row, kAiAnomaly, false));
  append_column(out, ",\"data_type\":", row, kDataType);
  append_column(out, ",\"comm_port\":", row, kCommPort);
  append_column(out, ",\"read_expr\":", row, kReadExpr);
  append_column(out, ",\"write_expr\":", row, kWriteExpr);
  append_column(out, ",\"bems_category\":", row, kBemsCategory);
  out += '}';
  return true;
}

void append_tag_json(std::string& out, const TagData& tag) {
  append_text(out, "{\"id\":", tag.id);
  append_text(out, ",\"name\":", tag.name);
  append_text(out, ",\"type\":", tag.type);
  append_optional(out, ",\"alias\":", tag.alias);
  append_bool(out, ",\"mobile_expose\":", tag.mobile_expose);
  append_optional(out, ",\"address\":", tag.address);
  append_optional(out, ",\"unit\":", tag.unit);
  append_number(out, ",\"scale\":", tag.scale);
  append_number(out, ",\"deadband\":", tag.deadband);
  append_optional(out, ",\"description\":", tag.description);
  append_optional(out, ",\"value\":", tag.value);
  append_optional(out, ",\"comment\":", tag.comment);
  append_optional(out, ",\"range_min\":", tag.range_min);
  append_optional(out, ",\"range_max\":", tag.range_max);
  append_optional(out, ",\"off_label\":", tag.off_label);
  append_optional(out, ",\"on_label\":", tag.on_label);
  append_optional(out, ",\"priority\":", tag.priority);
  append_bool(out, ",\"ai_anomaly\":", tag.ai_anomaly);
  append_optional(out, ",\"data_type\":", tag.data_type);
  append_optional(out, ",\"comm_port\":", tag.comm_port);
  append_optional(out, ",\"read_expr\":", tag.read_expr);
  append_optional(out, ",\"write_expr\":", tag.write_expr);
  append_optional(out, ",\"bems_category\":", tag.bems_category);
  out += '}';
}

nlohmann::json to_json(const TagData& tag) {
  std::string text;
  append_tag_json(text, tag);
  return nlohmann::json::parse(text);
}

}  // namespace tavrix::tags
