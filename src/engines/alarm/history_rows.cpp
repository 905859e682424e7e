/*
 * Holds history rows and ends in memory until a transaction has stored them. add() and close()
 * touch only the queues, and flush() hands both to write_all(), which replaces them with the
 * failed remainder once the commit has succeeded. open_rows_ links the two halves: a committed row
 * without an end leaves its id there, and a later close() turns that id into a waiting end.
 */
#include "engines/alarm/history_rows.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "core/logging.h"
#include "database/swappable_pool.h"

namespace tavrix::engines::alarm {

namespace {

// Trims from the front, where the oldest entries are: 5 entries with capacity 3 lose the first 2,
// and 2 is returned.
template <typename T>
std::size_t drop_oldest(std::deque<T>& queue, std::size_t capacity) {
  if (queue.size() <= capacity) return 0;
  const std::size_t dropped = queue.size() - capacity;
  queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(dropped));
  return dropped;
}

database::Value optional_text(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

}  // namespace

void HistoryRowQueue::add(std::vector<HistoryRow> rows) {
  for (auto& row : rows) rows_.push_back(std::move(row));
  if (const std::size_t dropped = drop_oldest(rows_, capacity_); dropped > 0) {
    core::console_error_line(fmt::format("{} ❌ Dropped {} unwritten alarm history row(s): more than {} waiting",
                                         log_prefix_, dropped, capacity_));
  }
}

void HistoryRowQueue::close(const std::string& owner, const std::string& end_time) {
  if (owner.empty()) return;
  // Queued rows are searched before open_rows_, newest first, because a queued open row is later
  // than one already written for the same owner.
  for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
    if (row->owner == owner && !row->end_time) {
      row->end_time = end_time;
      return;
    }
  }
  const auto open = open_rows_.find(owner);
  if (open == open_rows_.end()) return;
  ends_.push_back(End{open->second, end_time});
  // Removed so that a second close() for this owner queues no further end.
  open_rows_.erase(open);
  if (const std::size_t dropped = drop_oldest(ends_, capacity_); dropped > 0) {
    core::console_error_line(fmt::format("{} ❌ Dropped {} unwritten alarm clearing(s): more than {} waiting",
                                         log_prefix_, dropped, capacity_));
  }
}

std::size_t HistoryRowQueue::discard() {
  const std::size_t n = rows_.size();
  rows_.clear();
  ends_.clear();
  // The ids are valid only in the database that issued them; kept, they could end an unrelated row
  // in the next project.
  open_rows_.clear();
  return n;
}

Status HistoryRowQueue::flush(const database::SwappableDbPool& pool) {
  if (rows_.empty() && ends_.empty()) return {};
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
  // IMMEDIATE takes the write lock at once, so a locked database fails here, before any row is
  // tried.
  if (auto begun = db.exec("BEGIN IMMEDIATE"); !begun) return begun;

  Status first_failure;
  // Failures are collected in locals; rows_ and ends_ stay untouched until COMMIT, so every early
  // return keeps the whole queue.
  std::deque<HistoryRow> failed;
  std::unordered_map<std::string, std::int64_t> opened;
  for (const HistoryRow& row : rows_) {
    const char* status = row.end_time ? "Cleared" : "Active";
    auto inserted = db.execute(kInsertHistorySql, {row.start_time, optional_text(row.end_time), row.tag_id,
                                                   row.message, row.priority, std::string(status)});
    if (!inserted) {
      if (first_failure.ok()) first_failure = make_error(inserted.error());
      failed.push_back(row);
      continue;
    }
    // The id must be read before the next insert on this connection replaces it. A row written
    // with its end already set needs no later update.
    if (!row.owner.empty() && !row.end_time) opened[row.owner] = sqlite3_last_insert_rowid(db.raw());
  }
  std::deque<End> failed_ends;
  for (const End& end : ends_) {
    auto updated = db.execute(kCloseHistorySql, {end.end_time, end.row_id});
    if (!updated) {
      if (first_failure.ok()) first_failure = make_error(updated.error());
      failed_ends.push_back(end);
    }
  }
  // Some errors (a full disk, an I/O error) make SQLite roll the whole transaction back: then
  // nothing of this call was written and everything stays queued.
  if (!db.in_transaction()) return first_failure.ok() ? make_error("transaction rolled back") : first_failure;
  if (auto committed = db.exec("COMMIT"); !committed) return committed;  // the connection rolls back
  rows_ = std::move(failed);
  ends_ = std::move(failed_ends);
  // Only after the commit, since ids from a rolled-back transaction name no row.
  for (auto& [owner, id] : opened) open_rows_[owner] = id;
  // May be an error although the other rows and ends were committed.
  return first_failure;
}

void HistoryRowQueue::report(const Status& outcome) {
  if (!outcome) {
    if (!failing_) {
      core::console_error_line(fmt::format("{} ❌ Failed to write alarm history ({} row(s) kept for the next pass): {}",
                                           log_prefix_, rows_.size() + ends_.size(), outcome.error()));
    }
    failing_ = true;
    return;
  }
  if (failing_) core::console_line(fmt::format("{} Alarm history written again", log_prefix_));
  failing_ = false;
}

}  // namespace tavrix::engines::alarm
