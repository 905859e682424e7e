// TagData: one row of the `tags` table, its row reader and its JSON form. Every tag route
// answers with this form; the listing writes it straight from the statement rows.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json/writer.h"
#include "core/text.h"

namespace tavrix::database { class Statement; }

namespace tavrix::tags {

// The defaults are also what a column that does not read as its type becomes.
struct TagData {
  std::string id;
  std::string name;
  std::string type;
  std::optional<std::string> alias;
  bool mobile_expose = true;
  std::optional<std::string> address;
  std::optional<std::string> unit;
  double scale = 1.0;
  double deadband = 0.0;
  std::optional<std::string> description;
  std::optional<std::string> value;
  std::optional<std::string> comment;
  std::optional<std::string> range_min;
  std::optional<std::string> range_max;
  std::optional<std::string> off_label;
  std::optional<std::string> on_label;
  std::optional<std::string> priority;
  bool ai_anomaly = false;
  std::optional<std::string> data_type;
  std::optional<std::string> comm_port;
  std::optional<std::string> read_expr;
  std::optional<std::string> write_expr;
  std::optional<std::string> bems_category;

  bool operator==(const TagData&) const = default;
};

// The current row of a statement selected with select_tag_columns_sql() (tag_columns.h). nullopt when id, name or type
// does not read as text (such a row is skipped by every reader).
std::optional<TagData> read_tag_row(const database::Statement& row);

// Appends the JSON object of the current row to out without building a TagData. Returns false
// (out unchanged) for a row that read_tag_row would skip. `id_out` receives the id's text (valid
// until the next step) and `type_out` the stored type, for callers that group rows.
bool append_tag_row_json(std::string& out, const database::Statement& row,
                         std::string_view* id_out = nullptr, std::string_view* type_out = nullptr);

// Column readers shared by the tag readers: text only for SQLite text that is valid UTF-8; a
// number for an integer or float; a boolean from an integer or float.
std::optional<std::string_view> text_column(const database::Statement& row, int col);
std::optional<double> number_column(const database::Statement& row, int col);

void append_tag_json(std::string& out, const TagData& tag);
nlohmann::json to_json(const TagData& tag);

using core::json::append_json_string;
using core::is_valid_utf8;

// Full Unicode upper case of UTF-8 text ("av" -> "AV"); the tag routes group and match by it.
std::string upper_case(std::string_view text);

}  // namespace tavrix::tags
