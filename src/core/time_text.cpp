/*
 * Formats a wall-clock time in the system's local time zone; the three public functions differ
 * only in their pattern.
 */
#include "core/time_text.h"

#include <ctime>

namespace tavrix::core {

namespace {

std::string local_format(WallTime when, const char* format) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

}  // namespace

std::string local_time_text(WallTime when) { return local_format(when, "%Y-%m-%d %H:%M:%S"); }

std::string local_date_text(WallTime when) { return local_format(when, "%Y-%m-%d"); }

std::string local_time_of_day_text(WallTime when) { return local_format(when, "%H:%M:%S"); }

}  // namespace tavrix::core
