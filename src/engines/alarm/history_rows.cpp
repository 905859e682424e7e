#include "engines/alarm/history_rows.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "database/swappable_pool.h"

namespace tavrix::engines::alarm {

void HistoryRowQueue::add(std::vector<HistoryRow> rows) {
  for (auto& row : rows) rows_.push_back(std::move(row));
  if (rows_.size() > capacity_) {
    const std::size_t dropped = rows_.size() - capacity_;
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(dropped));
    core::console_error_line(fmt::format("{} ❌ Dropped {} unwritten alarm history row(s): more than {} waiting",
                                         log_prefix_, dropped, capacity_));
  }
}

std::size_t HistoryRowQueue::discard() {
  const std::size_t n = rows_.size();
  rows_.clear();
  return n;
}

Status HistoryRowQueue::flush(const database::SwappableDbPool& pool) {
  if (rows_.empty()) return {};
  Status outcome = write_all(pool);
  report(outcome);
  return outcome;
}

Status HistoryRowQueue::write_all(const database::SwappableDbPool& pool) {
  auto guard = pool.read_pool();
  if (!guard.pool().valid()) return make_error("no database is open");
  auto conn = guard.pool().acquire();
  if (!conn) return make_error(conn.error());
  database::Connection& db = **conn;
  if (auto begun = db.exec("BEGIN"); !begun) return begun;

  Status first_failure;
  std::deque<HistoryRow> failed;
  for (const HistoryRow& row : rows_) {
    auto inserted = db.execute(kInsertHistorySql, {row.start_time, row.tag_id, row.message, row.priority});
    if (!inserted) {
      if (first_failure.ok()) first_failure = make_error(inserted.error());
      failed.push_back(row);
    }
  }
  // Some errors (a full disk, an I/O error) make SQLite roll the whole transaction back: then
  // nothing of this call was written and every row stays queued.
  if (!db.in_transaction()) return first_failure.ok() ? make_error("transaction rolled back") : first_failure;
  if (auto committed = db.exec("COMMIT"); !committed) return committed;  // the connection rolls back
  rows_ = std::move(failed);
  return first_failure;
}

void HistoryRowQueue::report(const Status& outcome) {
  if (!outcome) {
    if (!failing_) {
      core::console_error_line(fmt::format("{} ❌ Failed to write alarm history ({} row(s) kept for the next pass): {}",
                                           log_prefix_, rows_.size(), outcome.error()));
    }
    failing_ = true;
    return;
  }
  if (failing_) core::console_line(fmt::format("{} Alarm history written again", log_prefix_));
  failing_ = false;
}

}  // namespace tavrix::engines::alarm
