// Tag history across the monthly tables `tag_history_YYYY_MM`, `tag_history_legacy` and an
// unmigrated `tag_history`: GET and DELETE /api/tag-history, and the per-table statement pieces
// of the energy summary.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::database { class Connection; }

namespace tavrix::tags {

inline constexpr const char* kTagIdsRequired = "tag_ids parameter is required";
inline constexpr const char* kHistoryReadFailed = "Failed to read tag history";
inline constexpr const char* kHistoryDeleteFailed = "Failed to delete tag history";
inline constexpr const char* kLegacyHistoryTable = "tag_history_legacy";
inline constexpr std::uint64_t kDefaultHistoryLimit = 500;

// The history table set in the database's order: "tag_history" and every "tag_history_*" table.
Result<std::vector<std::string>> history_table_names(database::Connection& conn);

// "SELECT time, tag_id, value FROM <quoted table>", one per table, in the given order.
std::vector<std::string> tag_history_select(const std::vector<std::string>& tables);
// The same pieces for the energy summary, which joins them with " UNION ALL " itself.
std::vector<std::string> one_tag_history_select(const std::vector<std::string>& tables);

// Ids separated by ',', each trimmed of white space; empty ids dropped.
std::vector<std::string> split_tag_ids(std::string_view tag_ids);
// Every "Z" removed and every "T" turned into a blank: ISO 8601 to the stored time form.
std::string history_time_bound(std::string_view text);
// True for a table `tag_history_YYYY_MM` none of whose times can fall inside [start, end]
// (bounds already in the stored form); every other table is always read.
bool month_table_outside(std::string_view table, const std::optional<std::string>& start,
                         const std::optional<std::string>& end);

// What GET /api/tag-history asks for, in the stored forms.
struct HistoryFilter {
  std::vector<std::string> tag_ids;
  std::optional<std::string> start;  // inclusive
  std::optional<std::string> end;    // inclusive
  std::uint64_t limit = kDefaultHistoryLimit;  // raw samples per requested id, over all ids together
};

// The filter of the query's texts: ids split, bounds in the stored time form, the default limit.
HistoryFilter history_filter(std::string_view tag_ids, const std::optional<std::string>& start,
                             const std::optional<std::string>& end, std::optional<std::uint64_t> limit);

// The samples of one time, by tag id.
struct HistoryPoint {
  std::string time;
  std::map<std::string, double> values;
  bool operator==(const HistoryPoint&) const = default;
};

// One statement over the tables the filter can reach, pivoted into one point per time in
// ascending order. An error carries SQLite's message.
Result<std::vector<HistoryPoint>> read_tag_history(database::Connection& conn, const HistoryFilter& filter);

// {"time": ..., "<id>": number, ...} per point: the reply's "data".
nlohmann::json history_points_json(const std::vector<HistoryPoint>& points);

// Without ids every history table is emptied; with them only those ids' rows. Every statement
// runs; the first failure comes back.
Status delete_tag_history(database::Connection& conn, const std::optional<std::vector<std::string>>& tag_ids);

}  // namespace tavrix::tags
