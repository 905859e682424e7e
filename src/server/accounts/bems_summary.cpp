/*
 * Computes the energy summary from the database and stores its two targets. One pass over the
 * categorised tags gives the total, the sums per category and the tag ids; the ids then select the
 * recorded history that is summed by month for the chart. Without usable history the chart is
 * drawn from the total and two fixed yearly profiles. A query that fails is logged and counts as
 * having no rows, so the reply has the same keys either way. The settings route writes the config
 * rows that the next summary reads.
 */
#include "server/accounts/bems_summary.h"

#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>

#include "core/logging.h"
#include "core/number_text.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/log_target.h"
#include "tags/tag_history.h"

namespace tavrix::server::accounts {

namespace {

using database::text_of;
using database::Value;

// These appear in the reply even at 0, when no tag carries them; any other category found on a tag
// is added beside them.
constexpr std::array<const char*, 5> kStandardCategories = {"cooling_heating", "heating_device", "lighting",
                                                            "motive_power", "other"};
// Factors on the total for January to December, used when there is no history. A total of 200
// gives 20 for this January and 24 for the last one.
constexpr std::array<double, 12> kCurrentYearProfile = {0.1, 0.2, 0.4, 0.3, 0.6, 0.8, 0.9, 1.0, 0, 0, 0, 0};
constexpr std::array<double, 12> kPrevYearProfile = {0.12, 0.25, 0.35, 0.4, 0.5, 0.7, 0.85, 0.95, 0.8, 0.7, 0.5, 0.4};

// A value that is missing, not a number or not finite counts as 0.
double finite_or_zero(std::optional<double> v) { return v && std::isfinite(*v) ? *v : 0.0; }

// Values may be stored as numbers or as text; NULL, blobs and text that is no number count as 0,
// so one bad tag cannot spoil a sum.
double number_of(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return finite_or_zero(*d);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return finite_or_zero(core::parse_f64(*s));
  return 0.0;
}

struct YearMonth {
  int year;
  int month;  // 1..12
};

// "%Y-%m-%d %H:%M:%S" after 'T' -> ' ' and "Z" removed; anything longer (fractions) is refused.
std::optional<YearMonth> history_year_month(std::string_view raw) {
  const std::string t = tags::history_time_bound(raw);
  if (t.size() != 19) return std::nullopt;
  // A 'd' stands for a digit and every other character must match exactly. This check must come
  // before the std::stoi calls, which would throw on other text.
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (kShape[i] == 'd' ? !digit : t[i] != kShape[i]) return std::nullopt;
  }
  const auto num = [&](std::size_t at, std::size_t n) { return std::stoi(t.substr(at, n)); };
  const int month = num(5, 2), day = num(8, 2), hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
  // The day is not checked against its month, so February 31 passes; only year and month are used.
  // Second 60 allows for a leap second.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  return YearMonth{num(0, 4), month};
}

int local_year(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // Unlike localtime, localtime_r fills the caller's own buffer, so concurrent requests cannot
  // overwrite each other's result.
  localtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

// JSON has no number for infinity or NaN, so those become null.
nlohmann::json target_json(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

std::int64_t whole_part(double v) {
  if (!std::isfinite(v)) return 0;
  constexpr double kLimit = 9.2e18;  // inside int64 on both sides
  // Converting a double outside the int64 range is undefined, hence the clamp first: 1.2e20
  // becomes 9.2e18. The fraction is cut toward zero, so -3.7 gives -3.
  return static_cast<std::int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

void log_failure(const char* what, const std::string& error) {
  core::logger(kServerLogTarget)->error("{} energy summary: {} failed: {}", http::kApiLogPrefix, what, error);
}

// Monthly sums of the two years; false when no row of either year was found.
bool monthly_history(const database::Pool& pool, const std::vector<std::string>& ids, int year,
                     std::array<double, 12>& current, std::array<double, 12>& previous) {
  auto conn = pool.acquire();
  if (!conn) {
    log_failure("history", conn.error());
    return false;
  }
  std::vector<std::string> tables;
  // When the table names cannot be read, or there are none, the legacy table is tried alone.
  if (auto names = tags::history_table_names(**conn); names && !names->empty()) {
    tables = std::move(*names);
  } else {
    tables = {tags::kLegacyHistoryTable};
  }
  // Only this year and the last are shown, so only they are read: the bound goes into every
  // table's statement, and month tables of other years are not read at all.
  const std::string from = std::to_string(year - 1) + "-01-01";
  // The range includes `from` and excludes `until`. For 2024 it runs from "2023-01-01" to before
  // "2025-01-01"; as text, "2025-01-01 00:00:00" sorts after that bound and is left out.
  const std::string until = std::to_string(year + 1) + "-01-01";
  const std::optional<std::string> last_second = std::to_string(year) + "-12-31 23:59:59";
  std::vector<std::string> wanted;
  for (const auto& t : tables) {
    if (!tags::month_table_outside(t, from + " 00:00:00", last_second)) wanted.push_back(t);
  }
  if (wanted.empty()) return false;
  std::string id_marks;
  // ?1 and ?2 are the time bounds, so three ids give "?3,?4,?5". Numbered marks let every table's
  // part of the statement share one parameter list, whose order must stay from, until, ids.
  for (std::size_t i = 0; i < ids.size(); ++i) id_marks += (i == 0 ? "?" : ",?") + std::to_string(i + 3);
  std::string sql;
  for (const auto& piece : tags::one_tag_history_select(wanted)) {
    // UNION ALL keeps equal rows; a plain UNION would merge them and lower the sums.
    if (!sql.empty()) sql += " UNION ALL ";
    sql += piece + " WHERE tag_id IN (" + id_marks + ") AND time >= ?1 AND time < ?2";
  }
  sql = "SELECT time, value FROM (" + sql + ")";
  std::vector<Value> params{from, until};
  for (const auto& id : ids) params.emplace_back(id);
  auto rows = (*conn)->query(sql, params);
  if (!rows) {
    log_failure("history", rows.error());
    return false;
  }
  bool found = false;
  for (const auto& row : *rows) {
    const auto time = text_of(row[0]);
    if (!time) continue;
    const auto ym = history_year_month(*time);
    if (!ym) continue;
    // A row whose value is not numeric adds 0 but still counts as found, so the chart then shows
    // history and not the profile.
    const double value = number_of(row[1]);
    if (ym->year == year) {
      current[ym->month - 1] += value;
    } else if (ym->year == year - 1) {
      previous[ym->month - 1] += value;
    } else {
      continue;
    }
    found = true;
  }
  return found;
}

}  // namespace

nlohmann::json build_bems_summary(const database::Pool& pool, std::chrono::system_clock::time_point now) {
  std::map<std::string, double> categories;
  for (const char* c : kStandardCategories) categories[c] = 0.0;
  double total = 0.0;
  std::vector<std::string> ids;
  if (auto rows = pool.query("SELECT id, value, bems_category FROM tags WHERE bems_category IS NOT NULL AND "
                             "bems_category != '' AND bems_category != 'none'");
      !rows) {
    log_failure("tag query", rows.error());
  } else {
    for (const auto& row : *rows) {
      const auto category = text_of(row[2]);
      if (!category) continue;
      const double value = number_of(row[1]);
      // A tag without a readable id still counts in the sums; it only has no part in the history.
      if (auto id = text_of(row[0])) ids.push_back(*id);
      categories[*category] += value;
      total += value;
    }
  }

  double target_power = 0.0;
  double target_cost = 0.0;
  if (auto rows = pool.query("SELECT key, value FROM configs WHERE key IN ('bems_target_power', 'bems_target_cost')");
      !rows) {
    log_failure("target query", rows.error());
  } else {
    for (const auto& row : *rows) {
      // A target with no row stays 0, as does one whose text is no number.
      const double v = number_of(row[1]);
      if (text_of(row[0]) == kBemsTargetPowerKey) target_power = v;
      if (text_of(row[0]) == kBemsTargetCostKey) target_cost = v;
    }
  }

  std::array<double, 12> current{};
  std::array<double, 12> previous{};
  // The arrays must start at zero because monthly_history adds to them. With no ids there is
  // nothing to look up and the query is skipped.
  const bool found = !ids.empty() && monthly_history(pool, ids, local_year(now), current, previous);
  // The profile replaces both years or neither: a single row found in either year leaves the
  // months without rows at 0.
  if (!found) {
    for (std::size_t m = 0; m < 12; ++m) {
      current[m] = total * kCurrentYearProfile[m];
      previous[m] = total * kPrevYearProfile[m];
    }
  }

  nlohmann::json category_json = nlohmann::json::object();
  for (const auto& [name, sum] : categories) category_json[name] = sum;
  // These figures are fixed multiples of the total: 1000 gives 1150 predicted, 800 peak, 230 toe,
  // 466.3 CO2 and a cost of 120000.
  return {{"totalPower", core::one_decimal(total)},
          {"predictedPower", core::one_decimal(1.15 * total)},
          {"peakPower", core::one_decimal(0.8 * total)},
          {"toeValue", core::two_decimals(0.23 * total)},
          {"co2Emission", core::two_decimals(0.4663 * total)},
          {"electricityCost", whole_part(120 * total)},
          {"targetPower", target_json(target_power)},
          {"targetCost", target_json(target_cost)},
          {"categoryData", std::move(category_json)},
          {"chartData", {{"currentYear", current}, {"prevYear", previous}}}};
}

void register_bems_routes(http::Router& router, database::SwappableDbPool& pool,
                          std::function<std::chrono::system_clock::time_point()> clock) {
  router.get("/api/bems/dashboard", [&pool, clock](http::Request&) {
    // Taken on each request, not once at registration, so the summary is built from the pool in
    // place at that time.
    auto guard = pool.read_pool();
    return http::status_success({{"data", build_bems_summary(guard.pool(), clock())}});
  });
  router.post("/api/bems/settings", [&pool](http::Request& r) {
    auto payload = http::decode_body<database::records::BemsSettingsPayload>(r.header("content-type"), r.body);
    if (!payload) return http::refusal(payload);
    const auto& p = *payload.value;
    // Both targets are checked before either is written, so a bad second value cannot leave the
    // first one stored.
    if ((p.target_power && !std::isfinite(*p.target_power)) || (p.target_cost && !std::isfinite(*p.target_cost))) {
      return http::status_error(kBemsTargetNotFiniteText);
    }
    auto guard = pool.read_pool();
    const std::pair<const char*, const std::optional<double>*> targets[] = {{kBemsTargetPowerKey, &p.target_power},
                                                                            {kBemsTargetCostKey, &p.target_cost}};
    for (const auto& [key, value] : targets) {
      // Tests whether the target was sent, not whether it is zero: an absent one keeps its stored
      // value, while 0 is written.
      if (!*value) continue;
      // The upsert relies on `key` being unique in configs. The number goes in as decimal text,
      // which number_of parses again when the summary reads it.
      auto done = guard->execute("INSERT INTO configs (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                                 {std::string(key), core::shortest_decimal(**value)});
      if (!done) return http::status_error(done.error());
    }
    return http::status_success();
  });
}

}  // namespace tavrix::server::accounts
