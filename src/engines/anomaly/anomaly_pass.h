// One pass of the anomaly detector, separate from its loop: every tag marked for detection is
// tested against its own last values; reports go to the windows as one event and to
// `alarm_history` as 'Critical' rows.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/clock.h"
#include "core/event_sink.h"
#include "core/result.h"
#include "core/tag_cache.h"
#include "database/records/reply_records.h"
#include "engines/alarm/history_rows.h"
#include "engines/anomaly/anomaly_window.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::anomaly {

using database::records::AnomalyEvent;

inline constexpr const char* kStartLine = "[Engine] Starting AI Anomaly Detection Engine...";
inline constexpr const char* kAnomalyLogPrefix = "[AI Anomaly]";
// {id}, {value}, {mean}, {z}
inline constexpr const char* kReportLineText = "[AI Anomaly] Tag: {}, Val: {}, Mean: {}, Z-Score: {}";
// {value}, {mean}, {z}, each with two decimals
inline constexpr const char* kHistoryMessageText =
    "AI 이상감지: 예상 범위를 크게 벗어남 (현재값: {}, 평균: {}, Z-Score: {})";
inline constexpr const char* kAnomalyPriority = "Critical";
inline constexpr const char* kMarkedTagsSql = "SELECT id FROM tags WHERE ai_anomaly = 1 OR ai_anomaly = true";
// A tag is reported again only after more than this many whole seconds.
inline constexpr std::chrono::seconds kReportGap{30};
// A tag never reported counts as reported this long ago.
inline constexpr std::chrono::seconds kNeverReportedAge{60};

// Kept from pass to pass by the detector's own thread; never shared.
struct AnomalyState {
  std::unordered_map<std::string, ValueWindow> windows;
  std::unordered_map<std::string, core::WallTime> last_reports;
  alarm::HistoryRowQueue history{kAnomalyLogPrefix};  // rows not yet written
};

struct AnomalyPassDeps {
  const core::TagCache* tag_cache = nullptr;
  const database::SwappableDbPool* pool = nullptr;
  core::EventSink* events = nullptr;
};

// The reports of the pass, in the order of the marked tags.
std::vector<AnomalyEvent> run_anomaly_pass(AnomalyState& state, const AnomalyPassDeps& deps, core::WallTime now);

// The ids of the tags marked for detection, in the order the database returns them.
Result<std::vector<std::string>> marked_tag_ids(const database::SwappableDbPool& pool);

// The `alarm_history` message of a report.
std::string anomaly_message(const AnomalyEvent& report);

}  // namespace tavrix::engines::anomaly
