// The shared system log: Documents/Tavrix/logs/system_log.json, one JSON array of entries
// {componentStack, error, resolved, stack, time}, newest first, at most 100. The guardian and the
// application write it from several threads and two processes, so every change runs under an
// exclusive flock on a lock file beside it and replaces the file by rename: no writer loses
// another's entry and a crash never leaves a half-written log.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "core/time_text.h"

namespace tavrix::core {

inline constexpr std::size_t kSystemLogMaxEntries = 100;
inline constexpr const char* kSystemLogFileName = "system_log.json";
inline constexpr const char* kNoDocumentsText = "The Documents folder is unknown; the system log was not written";

struct SystemLogEntry {
  std::string error;
  std::string stack;
  std::string component_stack;
  bool resolved = false;
  std::string time;  // empty: local time now, "%Y-%m-%d %H:%M:%S"
};

// Documents/Tavrix/logs/system_log.json; nullopt when the Documents folder is unknown (the
// guardian and the fatal-error hook then write nothing).
std::optional<std::filesystem::path> system_log_path();
// The file the IPC commands use: system_log_path(), else Tavrix/logs/system_log.json relative
// to the working folder.
std::filesystem::path system_log_path_or_relative();

// The entry as the file holds it: a generic object, so its keys come out in alphabetical order.
nlohmann::json system_log_entry_json(const SystemLogEntry& entry);

// Adds an entry (resolved false, time now) to the system log in the Documents folder.
Status append_system_log(std::string_view error, std::string_view stack = {}, std::string_view component_stack = {});
// Adds any entry to the given file: creates its folder, puts the entry first, keeps 100.
Status add_system_log_entry(const std::filesystem::path& file, const SystemLogEntry& entry);

// The stored array as it is; an empty array when the file is missing, unreadable, malformed,
// nested deeper than the JSON depth limit, or not an array.
nlohmann::json read_system_log(const std::filesystem::path& file);
// Marks the entry at `index` (0 = newest) resolved when it is an object; an index past the end,
// or a file that cannot be read as an array, changes nothing.
Status resolve_system_log(const std::filesystem::path& file, std::size_t index);
// Deletes the file; a missing file is not an error.
Status clear_system_log(const std::filesystem::path& file);

}  // namespace tavrix::core
