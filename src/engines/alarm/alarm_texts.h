// The console texts of the alarm engine.
#pragma once

namespace tavrix::engines::alarm {

inline constexpr const char* kEngineLogPrefix = "[Engine]";
inline constexpr const char* kAlarmLogPrefix = "[Alarm Engine]";
inline constexpr const char* kStartLine = "[Engine] Starting Native Alarm Engine...";
// {file}, {error}
inline constexpr const char* kReadFailedText = "[Alarm Engine] ❌ Failed to read alarms file {}: {}";
inline constexpr const char* kParseFailedText = "[Alarm Engine] ❌ Failed to parse alarms file {}: {}";
// {rule id}, {file}, {threshold text}
inline constexpr const char* kBadThresholdText =
    "[Alarm Engine] ❌ Threshold of rule {} in alarms file {} is not a number: \"{}\"; 0 is used";
inline constexpr const char* kNotUtf8Text = "stream did not contain valid UTF-8";
// {error}
inline constexpr const char* kMetaQueryFailedText = "[Alarm Engine] ❌ Failed to query tag metadata from database: {}";
// {count}
inline constexpr const char* kMetaLoadedText = "[Alarm Engine] Loaded {} tag metadata entries from DB";
// {count}: rows raised in the project that was closed before they could be written.
inline constexpr const char* kRowsDiscardedText =
    "[Alarm Engine] ❌ {} alarm history row(s) of the previous project were not written";

}  // namespace tavrix::engines::alarm
