#include "tags/tag_history.h"

#include <limits>
#include <map>

#include <sqlite3.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "tags/log_target.h"
#include "tags/tag_data.h"

namespace tavrix::tags {

namespace {

using nlohmann::json;

constexpr std::string_view kHistoryTablesSql =
    "SELECT name FROM sqlite_master WHERE type='table' AND (name LIKE 'tag_history_%' OR name = "
    "'tag_history')";

auto log() { return core::logger(kTagsLogTarget); }

std::vector<std::string> select_pieces(const std::vector<std::string>& tables) {
  std::vector<std::string> pieces;
  pieces.reserve(tables.size());
  for (const auto& table : tables) pieces.push_back("SELECT time, tag_id, value FROM " + quote_identifier(table));
  return pieces;
}

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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
  if (ids != 0 && limit > kMax / ids) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(limit * ids);
}

}  // namespace

std::string quote_identifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

Result<std::vector<std::string>> history_table_names(database::Connection& conn) {
  auto rows = conn.query(kHistoryTablesSql);
  if (!rows) return make_error(rows.error());
  std::vector<std::string> names;
  for (const auto& row : *rows) {
    if (!row.empty()) {
      if (const auto* name = std::get_if<std::string>(&row[0])) names.push_back(*name);
    }
  }
  return names;
}

std::vector<std::string> tag_history_select(const std::vector<std::string>& tables) { return select_pieces(tables); }

std::vector<std::string> one_tag_history_select(const std::vector<std::string>& tables) {
  return select_pieces(tables);
}

std::vector<std::string> split_tag_ids(std::string_view tag_ids) {
  std::vector<std::string> ids;
  std::size_t start = 0;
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
  if (table.size() != kPrefix.size() + 7 || table.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view year = table.substr(kPrefix.size(), 4);
  std::string_view month = table.substr(kPrefix.size() + 5, 2);
  if (table[kPrefix.size() + 4] != '_' || !is_digits(year) || !is_digits(month)) return false;
  const std::string month_prefix = std::string(year) + "-" + std::string(month) + "-";
  auto has_prefix = [&](const std::string& bound) { return bound.compare(0, month_prefix.size(), month_prefix) == 0; };
  // A bound without the month's prefix lies wholly before or after every text that has it.
  if (start && !has_prefix(*start) && *start > month_prefix) return true;
  if (end && !has_prefix(*end) && *end < month_prefix) return true;
  return false;
}

http::Response query_tag_history(const database::SwappableDbPool& pool, const TagHistoryRequest& request) {
  if (request.tag_ids.empty()) return http::status_error(kTagIdsRequired);
  const std::uint64_t limit = request.limit.value_or(kDefaultHistoryLimit);
  const std::vector<std::string> ids = split_tag_ids(request.tag_ids);
  if (ids.empty()) return http::status_success({{"data", json::array()}});
  std::optional<std::string> start, end;
  if (request.start) start = history_time_bound(*request.start);
  if (request.end) end = history_time_bound(*request.end);

  std::map<std::string, json> points;
  {
    auto guard = pool.read_pool();
    auto conn = guard->acquire();
    if (!conn) {
      log()->error("{} tag history found no connection: {}", http::kApiLogPrefix, conn.error());
      return http::status_error(kHistoryReadFailed);
    }
    auto tables = history_table_names(**conn);
    if (!tables) {
      log()->error("{} reading the history tables failed: {}", http::kApiLogPrefix, tables.error());
      return http::status_error(kHistoryReadFailed);
    }
    // With no history table at all there is nothing to read; the legacy name would only fail.
    std::vector<std::string> wanted;
    for (const auto& table : *tables) {
      if (!month_table_outside(table, start, end)) wanted.push_back(table);
    }
    if (wanted.empty()) return http::status_success({{"data", json::array()}});

    std::string sql = "SELECT time, tag_id, value FROM (";
    bool first = true;
    for (const auto& piece : tag_history_select(wanted)) {
      if (!first) sql += " UNION ALL ";
      first = false;
      sql += piece;
    }
    sql += ") WHERE tag_id IN (";
    for (std::size_t i = 0; i < ids.size(); ++i) sql += i == 0 ? "?" : ", ?";
    sql += ")";
    if (start) sql += " AND time >= ?";
    if (end) sql += " AND time <= ?";
    sql += " ORDER BY time ASC LIMIT ?";

    std::vector<database::Value> params(ids.begin(), ids.end());
    if (start) params.emplace_back(*start);
    if (end) params.emplace_back(*end);
    params.emplace_back(saturating_budget(limit, ids.size()));

    auto st = (*conn)->prepare(sql);
    if (!st) {
      log()->error("{} tag history query failed: {}", http::kApiLogPrefix, st.error());
      return http::status_error(kHistoryReadFailed);
    }
    if (auto bound = (*st)->bind_all(params); !bound) {
      log()->error("{} tag history query failed: {}", http::kApiLogPrefix, bound.error());
      return http::status_error(kHistoryReadFailed);
    }
    while (true) {
      auto more = (*st)->step();
      if (!more) {
        log()->error("{} tag history query failed: {}", http::kApiLogPrefix, more.error());
        (*st)->reset();
        return http::status_error(kHistoryReadFailed);
      }
      if (!*more) break;
      const database::Statement& row = **st;
      // The historian writes texts only; a row with another time or id cannot be placed.
      if (row.column_type(0) != SQLITE_TEXT || row.column_type(1) != SQLITE_TEXT ||
          !is_valid_utf8(row.text_view(0)) || !is_valid_utf8(row.text_view(1)))
        continue;
      std::string time(row.text_view(0));
      auto [it, inserted] = points.try_emplace(time);
      if (inserted) it->second = json{{"time", time}};
      it->second[std::string(row.text_view(1))] = history_value(row, 2);
    }
    (*st)->reset();
  }
  json data = json::array();
  for (auto& [time, point] : points) data.push_back(std::move(point));
  return http::status_success({{"data", std::move(data)}});
}

http::Response delete_tag_history(const database::SwappableDbPool& pool, const std::optional<std::string>& tag_ids) {
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) {
    log()->error("{} tag history found no connection: {}", http::kApiLogPrefix, conn.error());
    return http::status_error(kHistoryDeleteFailed);
  }
  auto tables = history_table_names(**conn);
  if (!tables) {
    log()->error("{} reading the history tables failed: {}", http::kApiLogPrefix, tables.error());
    return http::status_error(kHistoryDeleteFailed);
  }
  std::size_t failed = 0;
  auto run = [&](const std::string& sql, const std::vector<database::Value>& params) {
    auto done = (*conn)->execute(sql, params);
    if (!done) {
      log()->error("{} deleting tag history failed: {}", http::kApiLogPrefix, done.error());
      ++failed;
    }
  };
  if (!tag_ids) {
    for (const auto& table : *tables) run("DELETE FROM " + quote_identifier(table), {});
  } else {
    const auto ids = split_tag_ids(*tag_ids);
    for (const auto& table : *tables) {
      const std::string sql = "DELETE FROM " + quote_identifier(table) + " WHERE tag_id = ?";
      for (const auto& id : ids) run(sql, {id});
    }
  }
  if (failed > 0) return http::status_error(kHistoryDeleteFailed);
  return http::status_success();
}

}  // namespace tavrix::tags
