/*
 * Tests the current value of each marked tag against a window of its earlier values and reports
 * the outliers. A pass reads the marked ids, takes one cache snapshot, tests and then extends each
 * window, and finally emits the reports as one event and queues them as history rows. Windows,
 * last report times and unwritten rows live in AnomalyState between passes.
 */
#include "engines/anomaly/anomaly_pass.h"

#include <cmath>

#include <fmt/format.h>
#include <sqlite3.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/time_text.h"
#include "database/swappable_pool.h"
#include "engines/log_target.h"

namespace tavrix::engines::anomaly {

namespace {


// A tag without an entry counts as reported kNeverReportedAge ago, so its first report passes only
// if that age exceeds kReportGap. The age is cut to whole seconds before the strict comparison:
// 9.9 s counts as 9.
bool report_due(const AnomalyState& state, const std::string& id, core::WallTime now) {
  const auto last = state.last_reports.find(id);
  const core::WallTime then = last == state.last_reports.end() ? now - kNeverReportedAge : last->second;
  return std::chrono::duration_cast<std::chrono::seconds>(now - then) > kReportGap;
}

}  // namespace

Result<std::vector<std::string>> marked_tag_ids(const database::SwappableDbPool& pool) {
  auto guard = pool.read_pool();
  if (!guard.pool().valid()) return make_error("no database is open");
  auto rows = guard.pool().query(kMarkedTagsSql);
  if (!rows) return make_error(rows.error());
  std::vector<std::string> ids;
  ids.reserve(rows->size());
  for (const auto& row : *rows) {
    // Only text ids name a TagCache entry; the tag routes never store any other kind.
    if (const auto* id = std::get_if<std::string>(&row.at(0))) ids.push_back(*id);
  }
  return ids;
}

std::string anomaly_message(const AnomalyEvent& r) {
  return fmt::format(kHistoryMessageText, core::two_decimals(r.value), core::two_decimals(r.mean),
                     core::two_decimals(r.z_score));
}

std::vector<AnomalyEvent> run_anomaly_pass(AnomalyState& state, const AnomalyPassDeps& deps, core::WallTime now) {
  std::vector<AnomalyEvent> reports;
  auto ids = marked_tag_ids(*deps.pool);
  if (!ids) log()->debug("{} marked tags not read: {}", kAnomalyLogPrefix, ids.error());
  if (!ids || ids->empty()) {
    // Without ids, through an error or because no tag is marked, the windows start again from
    // empty; last_reports stays, so the report gap still holds afterwards.
    state.windows.clear();
    (void)state.history.flush(*deps.pool);
    return reports;
  }

  const core::TagCache::Map snapshot = deps.tag_cache->snapshot();
  std::string now_text;
  for (const std::string& id : *ids) {
    const auto value = snapshot.find(id);
    if (value == snapshot.end()) continue;
    const double v = value->second;
    // One NaN or infinity in a window would spoil the statistics computed from it, so such a value
    // is neither tested nor stored.
    if (!std::isfinite(v)) {
      log()->debug("{} {} skipped: value is not finite", kAnomalyLogPrefix, id);
      continue;
    }
    ValueWindow& window = state.windows[id];
    // Tested before the push below, so a value is not part of the mean it is judged against.
    if (const auto test = window.test(v); test && test->anomalous() && report_due(state, id, now)) {
      core::console_line(fmt::format(kReportLineText, id, core::shortest_decimal(v), core::two_decimals(test->mean),
                                     core::two_decimals(test->z_score)));
      // Formatted at the first report and reused, so all reports of a pass carry the same time.
      if (now_text.empty()) now_text = core::local_time_text(now);
      reports.push_back(AnomalyEvent{id, v, test->mean, test->z_score, now_text});
      state.last_reports[id] = now;
    }
    // Anomalous values enter the window too, reported or not, so a lasting change of level becomes
    // part of the later statistics.
    window.push(v);
  }

  if (!reports.empty()) {
    deps.events->emit(database::records::kAnomalyTriggeredEvent, database::records::to_json(reports));
    std::vector<alarm::HistoryRow> rows;
    rows.reserve(reports.size());
    // The empty owner marks rows that no clearing ends; with no end time they are stored with the
    // status "Active".
    for (const auto& r : reports)
      rows.push_back({r.time, r.tag_id, anomaly_message(r), kAnomalyPriority, std::string(), std::nullopt});
    state.history.add(std::move(rows));
  }
  (void)state.history.flush(*deps.pool);
  return reports;
}

}  // namespace tavrix::engines::anomaly
