/*
 * Converts rows of the tag table to TagData, and writes either a row or a TagData as the same JSON
 * object. Each conversion walks tag_columns() in order and lets the type of the member pointer
 * choose the reader or writer. The place in that walk is also the column index, so a row must come
 * from select_tag_columns_sql(). Both row walks check the required texts first and then read them
 * without another test.
 */
#include "tags/tag_data.h"

#include <glib.h>
#include <sqlite3.h>

#include "core/json/writer.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/connection.h"
#include "tags/tag_columns.h"

namespace tavrix::tags {

namespace {

// What a column that does not read as its type becomes (scale 1.0, mobile_expose true, ...).
const TagData kReadDefaults{};

// Any nonzero number is true. A text is never interpreted: a stored text "0" gives the fallback,
// which is true for mobile_expose.
bool bool_column(const database::Statement& row, int col, bool fallback) {
  switch (row.column_type(col)) {
    case SQLITE_INTEGER: return row.int64(col) != 0;
    case SQLITE_FLOAT: return row.real(col) != 0.0;
    default: return fallback;
  }
}

// The first key also opens the object, so callers add only the closing brace. The name is copied
// without escaping and must therefore need none.
void append_key(std::string& out, bool first, std::string_view name) {
  out += first ? "{\"" : ",\"";
  out += name;
  out += "\":";
}

void append_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

// id, name and type: a row without them as text is not a tag and every reader skips it.
bool has_required_texts(const database::Statement& row) {
  const auto columns = tag_columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A plain std::string member is what marks a column as required. Turning an optional text of
    // TagData into a plain one would therefore also hide the rows that lack it.
    if (std::holds_alternative<std::string TagData::*>(columns[i].member) && !text_column(row, static_cast<int>(i)))
      return false;
  }
  return true;
}

}  // namespace

// Numbers, blobs and NULL do not read as text, as for any typed reader of a VARCHAR column.
std::optional<std::string_view> text_column(const database::Statement& row, int col) {
  // The type is asked before the text, because SQLite converts a number to text when text is
  // requested.
  if (row.column_type(col) != SQLITE_TEXT) return std::nullopt;
  std::string_view text = row.text_view(col);
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::optional<double> number_column(const database::Statement& row, int col) {
  switch (row.column_type(col)) {
    case SQLITE_FLOAT: return row.real(col);
    // Whole numbers beyond 2^53 are rounded: 9007199254740993 reads as 9007199254740992.
    case SQLITE_INTEGER: return static_cast<double>(row.int64(col));
    default: return std::nullopt;
  }
}

std::string upper_case(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return core::ascii_upper(text);
  // Reached when at least one byte is 0x80 or above. The result can be longer than the input ("ß"
  // becomes "SS"), and it is GLib's allocation, so it is copied and released with g_free.
  gchar* upper = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string out(upper);
  g_free(upper);
  return out;
}

std::optional<TagData> read_tag_row(const database::Statement& row) {
  if (!has_required_texts(row)) return std::nullopt;
  TagData tag;
  int col = 0;
  for (const TagColumn& column : tag_columns()) {
    std::visit(MemberVisitor{
                   [&](std::string TagData::*m) { tag.*m = *text_column(row, col); },
                   [&](std::optional<std::string> TagData::*m) {
                     if (auto text = text_column(row, col)) tag.*m = std::string(*text);
                   },
                   [&](bool TagData::*m) { tag.*m = bool_column(row, col, kReadDefaults.*m); },
                   [&](double TagData::*m) { tag.*m = number_column(row, col).value_or(kReadDefaults.*m); },
               },
               column.member);
    ++col;
  }
  return tag;
}

bool append_tag_row_json(std::string& out, const database::Statement& row, std::string_view* id_out,
                         std::string_view* type_out) {
  // Tested before the first append, which is what leaves out unchanged for a skipped row.
  if (!has_required_texts(row)) return false;
  // Looked up once, at the first accepted row. Both names must exist in the column table, since an
  // unknown name yields the table's size, an index past the last column.
  static const int kId = static_cast<int>(tag_column_index("id"));
  static const int kType = static_cast<int>(tag_column_index("type"));
  if (id_out) *id_out = *text_column(row, kId);
  if (type_out) *type_out = *text_column(row, kType);
  int col = 0;
  for (const TagColumn& column : tag_columns()) {
    append_key(out, col == 0, column.name);
    std::visit(MemberVisitor{
                   [&](std::string TagData::*) { append_json_string(out, *text_column(row, col)); },
                   // Checked and escaped in one pass; text that is not valid UTF-8 is null.
                   [&](std::optional<std::string> TagData::*) {
                     // The append runs only for SQLite text, and "null" follows when it reports a
                     // rejection. This relies on a rejected text leaving nothing behind in out.
                     if (row.column_type(col) != SQLITE_TEXT ||
                         !core::json::append_json_string(out, row.text_view(col), core::json::InvalidUtf8::kReject))
                       out += "null";
                   },
                   [&](bool TagData::*m) { append_bool(out, bool_column(row, col, kReadDefaults.*m)); },
                   [&](double TagData::*m) {
                     out += core::json_number(number_column(row, col).value_or(kReadDefaults.*m));
                   },
               },
               column.member);
    ++col;
  }
  out += '}';
  return true;
}

void append_tag_json(std::string& out, const TagData& tag) {
  bool first = true;
  for (const TagColumn& column : tag_columns()) {
    append_key(out, first, column.name);
    first = false;
    std::visit(MemberVisitor{
                   [&](std::string TagData::*m) { append_json_string(out, tag.*m); },
                   [&](std::optional<std::string> TagData::*m) {
                     if (tag.*m) {
                       append_json_string(out, *(tag.*m));
                     } else {
                       out += "null";
                     }
                   },
                   [&](bool TagData::*m) { append_bool(out, tag.*m); },
                   [&](double TagData::*m) { out += core::json_number(tag.*m); },
               },
               column.member);
  }
  out += '}';
}

// Parsing the written text back keeps a single definition of the JSON form. The text has its
// members in table order, while the parsed object sorts them by name.
nlohmann::json to_json(const TagData& tag) {
  std::string text;
  append_tag_json(text, tag);
  return nlohmann::json::parse(text);
}

}  // namespace tavrix::tags
