// Rows that the alarm engine and the anomaly detector add to `alarm_history`. A pass queues its
// rows and writes the queue in one transaction; rows that could not be written stay queued and
// go with the next pass, so a locked or briefly missing database loses no alarm.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/result.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::alarm {

inline constexpr const char* kInsertHistorySql =
    "INSERT INTO alarm_history (start_time, tag_id, message, priority, status, ack) "
    "VALUES (?, ?, ?, ?, 'Active', 0)";

struct HistoryRow {
  std::string start_time;
  std::string tag_id;
  std::string message;
  std::string priority;
  bool operator==(const HistoryRow&) const = default;
};

// Owned by one engine task; not locked.
class HistoryRowQueue {
 public:
  // Beyond this many waiting rows the oldest are dropped (a database that stays broken must not
  // grow the engine without bound).
  static constexpr std::size_t kDefaultCapacity = 10000;

  explicit HistoryRowQueue(std::string log_prefix, std::size_t capacity = kDefaultCapacity)
      : log_prefix_(std::move(log_prefix)), capacity_(capacity) {}

  void add(std::vector<HistoryRow> rows);
  // Writes every queued row in queue order in one transaction under one read guard. Rows whose
  // insert failed stay queued; all stay when the transaction cannot begin or commit. Nothing
  // happens when the queue is empty. The error is the first failure of this call.
  Status flush(const database::SwappableDbPool& pool);
  // Forgets the queued rows (they belong to a project that is no longer open); returns how many.
  std::size_t discard();

  std::size_t size() const { return rows_.size(); }
  const std::deque<HistoryRow>& rows() const { return rows_; }

 private:
  Status write_all(const database::SwappableDbPool& pool);
  void report(const Status& outcome);

  std::string log_prefix_;
  std::size_t capacity_;
  std::deque<HistoryRow> rows_;
  bool failing_ = false;  // the last flush failed: report the next failure only after a success
};

}  // namespace tavrix::engines::alarm
