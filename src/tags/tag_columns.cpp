/*
 * Describes the columns of `tags` in one table and derives the SELECT and the upsert from it, so
 * the two statements cannot drift apart. Each entry ties a column to its TagData member, says
 * whether it is written, and holds the POST and PUT input rules. Both statements list columns in
 * table order, so moving or adding an entry shifts the positions that readers and binders of the
 * SQL must use.
 */
#include "tags/tag_columns.h"

namespace tavrix::tags {

namespace {

using A = Accepts;

// The usual rule for a text field. The fallback comes before the optional second key here, the
// reverse of the order in InputRule, so that most entries can leave the second key out.
constexpr InputRule text(std::string_view key, InputDefault fallback, std::string_view second = {}) {
  return {A::kText, key, second, fallback};
}

// The POST and PUT differences are the two rule columns: name's default, mobile_expose's
// default, what scale, deadband, the ranges, priority and ai_anomaly accept.
const TagColumn kColumns[] = {
    {"id", &TagData::id, true, {A::kText, "key", "id", ""}, {}, 1},
    {"name", &TagData::name, true, text("name", TheId{}), text("name", ""), 2},
    {"type", &TagData::type, true, text("type", "AV"), text("type", "AV"), 3},
    {"alias", &TagData::alias, true, text("alias", ""), text("alias", "")},
    {"mobile_expose", &TagData::mobile_expose, true, {A::kBool, "mobileExpose", {}, true},
     {A::kBool, "mobileExpose", {}, false}},
    {"address", &TagData::address, true, text("address", ""), text("address", ""), 4},
    {"unit", &TagData::unit, true, text("unit", ""), text("unit", "")},
    {"scale", &TagData::scale, true, {A::kNumberOrText, "scale", {}, 1.0}, {A::kNumber, "scale", {}, 1.0}, 8},
    {"deadband", &TagData::deadband, true, {A::kNumberOrText, "deadband", {}, 0.0},
     {A::kNumber, "deadband", {}, 0.0}},
    {"description", &TagData::description, true, text("description", ""), text("description", ""), 9},
    {"value", &TagData::value, true, {A::kValueText, "value", {}, "0"}, {A::kValueText, "value", {}, "0"}, 5},
    {"comment", &TagData::comment, false, {}, {}},
    {"range_min", &TagData::range_min, true, {A::kTextOrDecimal, "range_min", "rangeMin", std::monostate{}},
     text("range_min", "", "rangeMin"), 6},
    {"range_max", &TagData::range_max, true, {A::kTextOrDecimal, "range_max", "rangeMax", std::monostate{}},
     text("range_max", "", "rangeMax"), 7},
    {"off_label", &TagData::off_label, true, text("off_label", "", "offLabel"), text("off_label", "", "offLabel")},
    {"on_label", &TagData::on_label, true, text("on_label", "", "onLabel"), text("on_label", "", "onLabel")},
    {"priority", &TagData::priority, true, {A::kTextOrWhole, "priority", {}, "16"}, text("priority", "16")},
    {"ai_anomaly", &TagData::ai_anomaly, true, {A::kBoolOrFlagText, "ai_anomaly", "aiAnomaly", false},
     {A::kBool, "ai_anomaly", "aiAnomaly", false}},
    {"data_type", &TagData::data_type, true, text("data_type", "Int16", "dataType"),
     text("data_type", "Int16", "dataType")},
    {"comm_port", &TagData::comm_port, true, text("comm_port", "", "commPort"), text("comm_port", "", "commPort")},
    {"read_expr", &TagData::read_expr, true, text("read_expr", "", "readExpr"), text("read_expr", "", "readExpr")},
    {"write_expr", &TagData::write_expr, true, text("write_expr", "", "writeExpr"),
     text("write_expr", "", "writeExpr")},
    {"bems_category", &TagData::bems_category, true, text("bems_category", "", "bemsCategory"),
     text("bems_category", "", "bemsCategory")},
};

// Includes the columns that are never written, so result column i belongs to kColumns[i] and
// tag_column_index gives a usable result position.
std::string build_select() {
  std::string sql = "SELECT ";
  bool first = true;
  for (const TagColumn& c : kColumns) {
    if (!first) sql += ", ";
    first = false;
    sql += c.name;
  }
  sql += " FROM tags";
  return sql;
}

std::string build_upsert() {
  std::string names, marks, updates;
  for (const TagColumn& c : kColumns) {
    // Skipping `comment` makes the placeholders run one behind the SELECT from there on: counted
    // from zero, `range_min` is result column 12 but placeholder 11.
    if (!c.written) continue;
    if (!names.empty()) {
      names += ", ";
      marks += ",";
    }
    names += c.name;
    marks += "?";
    // The id is the conflict target and already equal, so it needs no update. `updates` therefore
    // has its own emptiness test: at `name` it is still empty while `names` already holds the id.
    if (c.name == "id") continue;
    if (!updates.empty()) updates += ", ";
    updates.append(c.name).append("=excluded.").append(c.name);
  }
  // SQLite accepts this conflict clause only with a unique or primary key on id. The existing row
  // is changed in place, so its rowid and the columns not listed, such as `comment`, are kept.
  return "INSERT INTO tags (" + names + ") VALUES (" + marks + ") ON CONFLICT(id) DO UPDATE SET " + updates;
}

}  // namespace

std::span<const TagColumn> tag_columns() { return kColumns; }

// An exact, case-sensitive search. An unknown name gives the table's size, one past the last
// entry, so compare the result before indexing with it.
std::size_t tag_column_index(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    if (kColumns[i].name == name) return i;
  }
  return std::size(kColumns);
}

const std::string& select_tag_columns_sql() {
  // Built on the first call and kept until the program ends; C++ makes that initialization
  // thread-safe, and the returned reference stays valid.
  static const std::string sql = build_select();
  return sql;
}

// The text holds placeholders only, one for each written column, to be bound in table order.
const std::string& upsert_tag_sql() {
  static const std::string sql = build_upsert();
  return sql;
}

}  // namespace tavrix::tags
