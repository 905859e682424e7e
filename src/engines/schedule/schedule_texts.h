// The console texts of the schedule engine and the replies of its routes.
#pragma once

namespace tavrix::engines::schedule {

inline constexpr const char* kEngineLogPrefix = "[Engine]";  // shared by the engines' start lines
inline constexpr const char* kStartingText = " Starting Native Schedule Engine...";
inline constexpr const char* kSchedulePrefix = "[Schedule Engine]";
inline constexpr const char* kTagNotFoundText = "[Schedule Engine] Tag not found in DB for schedule write: ";
inline constexpr const char* kVirtualUpdateText = "[Schedule Engine] Virtual Tag Update: id={}, val={}";
inline constexpr const char* kFiringText =
    "[Schedule Engine] Firing command to Modbus: port={}, slave={}, fc={}, addr={}, val={}";
inline constexpr const char* kWriteFailedText = "[Schedule Engine] Schedule write failed for {}: {}";
inline constexpr const char* kWriteRecoveredText = "[Schedule Engine] Schedule write for {} succeeded again";

// Why a device write is not sent; each is logged once per tag until the outcome changes.
inline constexpr const char* kNoRegisterText = "the tag's address names no Modbus register";
inline constexpr const char* kReadOnlyRegisterText = "the tag is polled from a read-only table (input or discrete input)";
inline constexpr const char* kNoPortText = "no Modbus port is configured";
inline constexpr const char* kCoilValueText = "a coil holds only 0 or 1";

// Routes.
inline constexpr const char* kSchedulePath = "/api/schedule";
inline constexpr const char* kScheduleItemPath = "/api/schedule/{schedule_id}";
inline constexpr const char* kSchedulesPath = "/api/schedules";
inline constexpr const char* kIdRequiredText = "Schedule id required";
inline constexpr const char* kInvalidIdText = "Invalid schedule id: it holds a control character";
inline constexpr const char* kNotFoundText = "Schedule not found";
inline constexpr const char* kNotFoundStatus = "not_found";

}  // namespace tavrix::engines::schedule
