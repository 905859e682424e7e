// One pass of the alarm engine, separate from its loop: rules of the current project against a
// copy of TagCache, the event with every active alarm, a history row for each alarm that has
// just become active and the end of the row of each alarm that has just cleared. Every time the
// engine writes or shows is local time, like the rows and clearings of the history commands.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/clock.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "database/records/reply_records.h"
#include "engines/alarm/alarm_texts.h"
#include "engines/alarm/history_rows.h"
#include "engines/alarm/problem_report.h"
#include "engines/alarm/rule_file.h"
#include "engines/alarm/tag_meta.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::alarm {

using database::records::ActiveAlarm;
using MonoTime = core::SteadyTime;

// The metadata is read again at most this often while the project stays the same.
inline constexpr std::chrono::seconds kMetaRefresh{10};
// "경고": the severity of a rule that names none.
inline constexpr const char* kDefaultSeverity = "경고";

// Kept from pass to pass by the engine's own thread; never shared.
struct AlarmEngineState {
  AlarmRuleFile rules;
  std::unordered_set<std::string> active_alarm_ids;
  TagMetaIndex meta;
  std::optional<std::filesystem::path> meta_project;  // none before the first load
  std::optional<MonoTime> meta_loaded_at;              // none: load at the first chance
  std::optional<std::filesystem::path> project;       // the project folder of the previous pass
  HistoryRowQueue history{kAlarmLogPrefix};  // rows not yet written
};

struct AlarmPassDeps {
  const core::TagCache* tag_cache = nullptr;
  const database::SwappableDbPool* pool = nullptr;
  core::EventSink* events = nullptr;
  SystemLogWriter system_log;
};

struct AlarmPassClock {
  core::WallTime wall_now;
  MonoTime mono_now;
};

// What a pass did, for tests and the bench.
struct AlarmPassOutcome {
  bool emitted = false;
  std::vector<ActiveAlarm> active;
  std::vector<HistoryRow> raised;    // rows queued by this pass
  std::vector<std::string> cleared;  // rules whose alarm cleared in this pass
};

AlarmPassOutcome run_alarm_pass(AlarmEngineState& state, const AlarmPassDeps& deps,
                                const std::filesystem::path& project_dir, AlarmPassClock clock);

// The history row of a rule that has just become active against `key`; the rule owns it.
HistoryRow history_row_for(const AlarmConfig& rule, const std::string& key, const std::string& start_time);

}  // namespace tavrix::engines::alarm
