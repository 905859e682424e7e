// The historian's small rules: interval texts, tag keys, the names of day files and month tables.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrix::engines::historian {

inline constexpr std::uint64_t kFallbackIntervalSecs = 300;
inline constexpr const char* kDefaultInterval = "15분";
inline constexpr const char* kLogFolder = "logs";

// "5분" 300, "10분" 600, "15분" 900, "30분" 1800, "1시간" 3600, "1일" 86400, matched exactly;
// otherwise ASCII digits with one optional leading '+'; anything else (empty, a sign alone, a
// blank, '-', a fraction, a unit, beyond 64 bits) gives 300.
std::uint64_t parse_interval_secs(std::string_view text);

// The entry "AI:tag_1" records tag_1, "a:b:c" records b:c, "tag_7" records tag_7.
std::string_view tag_key_of(std::string_view entry);

// "tag_history_" + the first seven characters of the row time with '-' as '_'; a shorter time
// gives tag_history_1970_01.
std::string month_table_name(std::string_view row_time);

// A model name serves as the first part of a file name in the model's folder only when it cannot
// lead anywhere else: not empty, not "." or "..", no '/', '\\' or NUL.
bool is_safe_model_name(std::string_view name);

// "<name>_<YYYY-MM-DD>.csv".
std::string day_file_name(std::string_view model_name, std::string_view date);
// True when `file_name` is exactly "<model_name>_DDDD-DD-DD.csv" with ASCII digits.
bool is_day_file_of(std::string_view file_name, std::string_view model_name);

// Documents/Tavrix/logs; without a Documents folder, Tavrix/logs in the working directory, as the
// database open does for its own fallback.
std::filesystem::path default_log_dir();

}  // namespace tavrix::engines::historian
