// Rows that the alarm engine and the anomaly detector add to `alarm_history`, and the ends the
// alarm engine writes into its own rows. A pass queues its rows and ends and writes the queue in
// one transaction; what could not be written stays queued and goes with the next pass, so a
// locked or briefly missing database loses no alarm and no clearing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/result.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::alarm {

inline constexpr const char* kInsertHistorySql =
    "INSERT INTO alarm_history (start_time, end_time, tag_id, message, priority, status, ack) "
    "VALUES (?, ?, ?, ?, ?, ?, 0)";
inline constexpr const char* kCloseHistorySql =
    "UPDATE alarm_history SET end_time = ?, status = 'Cleared' WHERE id = ? AND status = 'Active'";

struct HistoryRow {
  std::string start_time;
  std::string tag_id;
  std::string message;
  std::string priority;
  // The alarm the row records (a rule id), so that its clearing ends this row; empty for a row
  // that no clearing ends.
  std::string owner;
  // Set when the alarm cleared before its row was written: the row is written already ended.
  std::optional<std::string> end_time;
  bool operator==(const HistoryRow&) const = default;
};

// Owned by one engine task; not locked.
class HistoryRowQueue {
 public:
  // Beyond this many waiting rows the oldest are dropped (a database that stays broken must not
  // grow the engine without bound). The same bound holds for the waiting ends.
  static constexpr std::size_t kDefaultCapacity = 10000;

  explicit HistoryRowQueue(std::string log_prefix, std::size_t capacity = kDefaultCapacity)
      : log_prefix_(std::move(log_prefix)), capacity_(capacity) {}

  void add(std::vector<HistoryRow> rows);
  // The alarm of `owner` cleared at `end_time`: its open row gets that end and the status
  // "Cleared" — still queued, or with the next flush when this queue wrote it already. An owner
  // without an open row of this queue changes nothing.
  void close(const std::string& owner, const std::string& end_time);
  // Writes every queued row in queue order, then every waiting end, in one transaction under one
  // read guard. Rows and ends whose statement failed stay queued; all stay when the transaction
  // cannot begin or commit. Nothing happens when nothing waits. The error is the first failure
  // of this call.
  Status flush(const database::SwappableDbPool& pool);
  // Forgets the queued rows, the waiting ends and the open rows (they belong to a project that is
  // no longer open); returns how many rows were queued.
  std::size_t discard();

  std::size_t size() const { return rows_.size(); }
  const std::deque<HistoryRow>& rows() const { return rows_; }
  // Ends not yet written.
  std::size_t waiting_ends() const { return ends_.size(); }

 private:
  struct End {
    std::int64_t row_id;
    std::string end_time;
  };

  Status write_all(const database::SwappableDbPool& pool);
  void report(const Status& outcome);

  std::string log_prefix_;
  std::size_t capacity_;
  std::deque<HistoryRow> rows_;
  std::deque<End> ends_;
  std::unordered_map<std::string, std::int64_t> open_rows_;  // owner -> id of its written, open row
  bool failing_ = false;  // the last flush failed: report the next failure only after a success
};

}  // namespace tavrix::engines::alarm
