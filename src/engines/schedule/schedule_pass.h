// One pass of the schedule engine: read the schedules, evaluate them for the pass's local time
// against TagCache, then carry out the writes one after the other. A virtual tag gets its value
// in TagCache, the "tag-updates" event and POST /api/rtu-ingest; a device tag a Modbus write of
// the register it is polled at.
//
// Locks: a read guard of the pool is held for each query only, never across the loopback call
// or the device write (the ingest handler takes a guard of its own, and a waiting project
// switch would otherwise deadlock the three).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "devices/modbus/write_entry.h"
#include "engines/schedule/schedule_rules.h"

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::http { class LoopbackClient; }

namespace tavrix::engines::schedule {

inline constexpr const char* kSchedulesSql = "SELECT id, data, enabled FROM schedules";
inline constexpr const char* kTargetTagSql = "SELECT comm_port, type, address, data_type, write_expr, scale FROM tags WHERE id = ?";
inline constexpr const char* kRtuIngestPath = "/api/rtu-ingest";
inline constexpr const char* kTagUpdatesEvent = "tag-updates";

struct ScheduleRow {
  std::string id;
  std::string data;
  bool enabled = true;
};

// Every readable row in the order returned; empty when the query fails. Rows whose columns
// cannot be read as text, text and boolean are skipped.
std::vector<ScheduleRow> read_schedule_rows(const database::SwappableDbPool& pool);

struct ScheduleWrite {
  std::string id;
  double value = 0;
  bool operator==(const ScheduleWrite&) const = default;
};

// The writes of the enabled, readable schedules whose target TagCache does not hold exactly
// (NaN never counts as held), in row order.
std::vector<ScheduleWrite> evaluate_schedules(const std::vector<ScheduleRow>& rows, const LocalMoment& moment,
                                              const core::TagCache& tag_cache);

// What a pass remembers of earlier ones: what it last reported per tag, so a write that keeps
// failing, or a device tag written again every pass, is reported once per change.
class WriteReports {
 public:
  // The firing line is printed when the value differs from the last one fired for the tag.
  bool should_announce(const std::string& id, double value);
  // Prints a failure when it differs from the last one of the tag, and a recovery line after one.
  void outcome(const std::string& id, const Status& result);

 private:
  std::map<std::string, double> fired_;
  std::map<std::string, std::string> failing_;
};

struct SchedulePassDeps {
  const database::SwappableDbPool* pool = nullptr;
  core::TagCache* tag_cache = nullptr;
  core::EventSink* events = nullptr;
  http::LoopbackClient* loopback = nullptr;  // base URL of the loopback API
  devices::modbus::WriteOptions modbus;      // the application's pending-write list and connector
};

void carry_out_write(const SchedulePassDeps& deps, const ScheduleWrite& write, WriteReports& reports);

void run_schedule_pass(const SchedulePassDeps& deps, const LocalMoment& moment, WriteReports& reports);

}  // namespace tavrix::engines::schedule
