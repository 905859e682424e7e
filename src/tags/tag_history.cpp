/*
 * Reads and deletes samples spread over several history tables as if they were in one. A read
 * lists the tables, leaves out months beyond the bounds, runs a single UNION ALL statement and
 * folds its rows into one point per time. Times are compared as text in the month check, in SQL
 * and in the point order, so bounds must first take the stored form, which history_filter() gives
 * them. A delete uses the same table list but runs separate statements for each table.
 */
#include "tags/tag_history.h"

#include <limits>
#include <map>

#include <sqlite3.h>

#include "core/number_text.h"
#include "core/text.h"
#include "database/connection.h"
#include "database/sql_identifier.h"
#include "tags/tag_data.h"

namespace tavrix::tags {

namespace {

using database::quote_identifier;
using nlohmann::json;

// The underscores are escaped: a bare "_" in LIKE matches any character, so "tag_historyless"
// would pass for a history table, be read with the history and emptied with it.
constexpr std::string_view kHistoryTablesSql =
    "SELECT name FROM sqlite_master WHERE type='table' AND "
    "(name LIKE 'tag\\_history\\_%' ESCAPE '\\' OR name = 'tag_history')";

// UNION ALL matches columns by position and Pivot reads them as 0, 1 and 2, so the three names and
// their order must stay the same in each piece. Table names cannot be bound as parameters, hence
// the quoting.
std::vector<std::string> select_pieces(const std::vector<std::string>& tables) {
  std::vector<std::string> pieces;
  pieces.reserve(tables.size());
  for (const auto& table : tables) pieces.push_back("SELECT time, tag_id, value FROM " + quote_identifier(table));
  return pieces;
}

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A NULL, a blob or a text that is not a number still counts as a sample, with the value 0.0; the
// row is not dropped.
double history_value(const database::Statement& row, int col) {
  switch (row.column_type(col)) {
    case SQLITE_FLOAT: return row.real(col);
    case SQLITE_INTEGER: return static_cast<double>(row.int64(col));
    case SQLITE_TEXT: return core::parse_f64(row.text_view(col)).value_or(0.0);
    default: return 0.0;
  }
}

std::int64_t saturating_budget(std::uint64_t limit, std::size_t ids) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Dividing first finds an overflow before it happens: limit 500 with 3 ids gives 1500, while
  // 5000000000000000000 with 2 ids exceeds kMax / 2 and is capped. A product that wrapped to a
  // negative number would mean no limit at all to SQLite. The zero test guards the division.
  if (ids != 0 && limit > kMax / ids) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(limit * ids);
}

// The table set less the month tables that cannot hold a time inside the bounds.
Result<std::vector<std::string>> tables_to_read(database::Connection& conn, const HistoryFilter& filter) {
  auto tables = history_table_names(conn);
  if (!tables) return make_error(tables.error());
  std::vector<std::string> wanted;
  for (auto& table : *tables) {
    if (!month_table_outside(table, filter.start, filter.end)) wanted.push_back(std::move(table));
  }
  return wanted;
}


struct HistoryStatement {
  std::string sql;
  std::vector<database::Value> params;
};

// One statement over all tables: ids, bounds and the raw-row budget are bound, never spliced.
HistoryStatement history_statement(const std::vector<std::string>& tables, const HistoryFilter& filter) {
  HistoryStatement out;
  out.sql = "SELECT time, tag_id, value FROM (";
  bool first = true;
  for (const auto& piece : tag_history_select(tables)) {
    if (!first) out.sql += " UNION ALL ";
    first = false;
    out.sql += piece;
  }
  out.sql += ") WHERE tag_id IN (";
  for (std::size_t i = 0; i < filter.tag_ids.size(); ++i) out.sql += i == 0 ? "?" : ", ?";
  out.sql += ")";
  if (filter.start) out.sql += " AND time >= ?";
  if (filter.end) out.sql += " AND time <= ?";
  // The limit applies after sorting and to all ids together: 2 ids with limit 500 get the 1000
  // earliest rows, however these divide between the two.
  out.sql += " ORDER BY time ASC LIMIT ?";

  // Values are bound by position, so they must follow the order of the placeholders above: ids,
  // start, end, limit. A bound left out of the text must be left out here too.
  out.params.assign(filter.tag_ids.begin(), filter.tag_ids.end());
  if (filter.start) out.params.emplace_back(*filter.start);
  if (filter.end) out.params.emplace_back(*filter.end);
  out.params.emplace_back(saturating_budget(filter.limit, filter.tag_ids.size()));
  return out;
}

// Rows into one point per time; a later row for the same time and id replaces the earlier.
class Pivot {
 public:
  void add(const database::Statement& row) {
    // The historian writes texts only; a row with another time or id cannot be placed.
    if (row.column_type(0) != SQLITE_TEXT || row.column_type(1) != SQLITE_TEXT ||
        !is_valid_utf8(row.text_view(0)) || !is_valid_utf8(row.text_view(1)))
      return;
    auto [it, inserted] = points_.try_emplace(std::string(row.text_view(0)));
    it->second.insert_or_assign(std::string(row.text_view(1)), history_value(row, 2));
  }

  std::vector<HistoryPoint> points() {
    std::vector<HistoryPoint> out;
    out.reserve(points_.size());
    // The map's order gives ascending times. Times are const keys and are copied, but the values
    // are moved out, so a Pivot gives its points only once.
    for (auto& [time, values] : points_) out.push_back(HistoryPoint{time, std::move(values)});
    return out;
  }

 private:
  std::map<std::string, std::map<std::string, double>> points_;
};

}  // namespace

Result<std::vector<std::string>> history_table_names(database::Connection& conn) {
  std::vector<std::string> names;
  auto walked = conn.for_each_row(kHistoryTablesSql, {}, [&](const database::Statement& row) {
    if (row.column_type(0) == SQLITE_TEXT) names.emplace_back(row.text_view(0));
  });
  if (!walked) return make_error(walked.error());
  return names;
}

std::vector<std::string> tag_history_select(const std::vector<std::string>& tables) { return select_pieces(tables); }

std::vector<std::string> one_tag_history_select(const std::vector<std::string>& tables) {
  return select_pieces(tables);
}

std::vector<std::string> split_tag_ids(std::string_view tag_ids) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  // The <= lets an empty last piece take its turn; start then becomes size + 1 and the loop ends.
  // "a, ,b" gives "a" and "b", and an empty text gives no ids. Repeated ids are kept, and each one
  // raises the row budget.
  while (start <= tag_ids.size()) {
    std::size_t comma = tag_ids.find(',', start);
    if (comma == std::string_view::npos) comma = tag_ids.size();
    std::string_view id = core::trim_unicode(tag_ids.substr(start, comma - start));
    if (!id.empty()) ids.emplace_back(id);
    start = comma + 1;
  }
  return ids;
}

std::string history_time_bound(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // "2024-05-01T08:30:00Z" becomes "2024-05-01 08:30:00". Only letters are changed, with no time
  // zone conversion: an offset such as "+09:00" stays in the text.
  for (char c : text) {
    if (c == 'Z') continue;
    out += c == 'T' ? ' ' : c;
  }
  return out;
}

bool month_table_outside(std::string_view table, const std::optional<std::string>& start,
                         const std::optional<std::string>& end) {
  // tag_history_YYYY_MM holds the samples whose time text begins "YYYY-MM-".
  constexpr std::string_view kPrefix = "tag_history_";
  // Seven characters must follow the prefix, as in "2024_05". "tag_history" and
  // "tag_history_legacy" fail this test and so are always read.
  if (table.size() != kPrefix.size() + 7 || table.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view year = table.substr(kPrefix.size(), 4);
  std::string_view month = table.substr(kPrefix.size() + 5, 2);
  if (table[kPrefix.size() + 4] != '_' || !is_digits(year) || !is_digits(month)) return false;
  // For tag_history_2024_05 the prefix is "2024-05-". A start of "2024-06-01 00:00:00" sorts after
  // it and an end of "2024-04-30 23:59:59" before it, so either one rules the table out. A start
  // of "2024-05-20 00:00:00" shares the prefix, so the table is read.
  const std::string month_prefix = std::string(year) + "-" + std::string(month) + "-";
  auto has_prefix = [&](const std::string& bound) { return bound.compare(0, month_prefix.size(), month_prefix) == 0; };
  // A bound without the month's prefix lies wholly before or after every text that has it.
  if (start && !has_prefix(*start) && *start > month_prefix) return true;
  if (end && !has_prefix(*end) && *end < month_prefix) return true;
  return false;
}

HistoryFilter history_filter(std::string_view tag_ids, const std::optional<std::string>& start,
                             const std::optional<std::string>& end, std::optional<std::uint64_t> limit) {
  HistoryFilter filter;
  filter.tag_ids = split_tag_ids(tag_ids);
  if (start) filter.start = history_time_bound(*start);
  if (end) filter.end = history_time_bound(*end);
  // Only an absent limit takes the default; a given 0 stays 0 and yields no samples.
  filter.limit = limit.value_or(kDefaultHistoryLimit);
  return filter;
}

Result<std::vector<HistoryPoint>> read_tag_history(database::Connection& conn, const HistoryFilter& filter) {
  if (filter.tag_ids.empty()) return std::vector<HistoryPoint>{};
  // The set can also come back empty because the bounds rule out every month table. A statement
  // built from no pieces would contain an empty "FROM ()", which SQLite cannot parse.
  auto tables = tables_to_read(conn, filter);
  if (!tables) return make_error(tables.error());
  // With no history table at all there is nothing to read; the legacy name would only fail.
  if (tables->empty()) return std::vector<HistoryPoint>{};
  const HistoryStatement statement = history_statement(*tables, filter);
  Pivot pivot;
  auto walked = conn.for_each_row(statement.sql, statement.params, [&](const database::Statement& row) { pivot.add(row); });
  if (!walked) return make_error(walked.error());
  return pivot.points();
}

nlohmann::json history_points_json(const std::vector<HistoryPoint>& points) {
  json data = json::array();
  for (const HistoryPoint& point : points) {
    // The double braces make an object with one member; the ids are then added as members beside
    // "time".
    json element = {{"time", point.time}};
    for (const auto& [id, value] : point.values) element[id] = value;
    data.push_back(std::move(element));
  }
  return data;
}

Status delete_tag_history(database::Connection& conn, const std::optional<std::vector<std::string>>& tag_ids) {
  auto tables = history_table_names(conn);
  if (!tables) return make_error(tables.error());
  Status outcome;
  auto run = [&](const std::string& sql, const std::vector<database::Value>& params) {
    auto done = conn.execute(sql, params);
    // Only the first error is kept, and the loops below carry on, so one failing table does not
    // stop the rest from being handled.
    if (!done && outcome) outcome = make_error(done.error());
  };
  for (const auto& table : *tables) {
    // An absent list and an empty one differ: absent empties each history table, while an empty
    // list runs no DELETE and returns success.
    if (!tag_ids) {
      run("DELETE FROM " + quote_identifier(table), {});
      continue;
    }
    const std::string sql = "DELETE FROM " + quote_identifier(table) + " WHERE tag_id = ?";
    // One statement runs per table and id, so 3 tables and 2 ids make 6.
    for (const auto& id : *tag_ids) run(sql, {id});
  }
  return outcome;
}

}  // namespace tavrix::tags
