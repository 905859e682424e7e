/*
 * Formats a time point as UTC text by splitting it into a calendar date and a time of day, which
 * the public functions share.
 */
#include "engines/alarm/utc_time.h"

#include <fmt/format.h>

namespace tavrix::engines::alarm {

namespace {

struct Parts {
  std::chrono::year_month_day date;
  std::chrono::hh_mm_ss<std::chrono::nanoseconds> time;
};

// Civil calendar arithmetic on the time point itself: no time-zone database, no TZ.
Parts split(UtcTime t) {
  using namespace std::chrono;
  const auto ns = time_point_cast<nanoseconds>(t);
  // floor rounds towards the past, so the time of day is never negative: one second before the
  // epoch gives 1969-12-31 and 23:59:59, where truncation would give 1970-01-01 and minus one
  // second.
  const auto day = floor<days>(ns);
  return Parts{year_month_day(day), hh_mm_ss<nanoseconds>(ns - day)};
}

std::string date_and_time(const Parts& p) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(p.date.year()),
                     static_cast<unsigned>(p.date.month()), static_cast<unsigned>(p.date.day()),
                     p.time.hours().count(), p.time.minutes().count(), p.time.seconds().count());
}

}  // namespace

std::string utc_time_of_day(UtcTime t) {
  const Parts p = split(t);
  return fmt::format("{:02}:{:02}:{:02}", p.time.hours().count(), p.time.minutes().count(),
                     p.time.seconds().count());
}

std::string utc_date_time(UtcTime t) { return date_and_time(split(t)); }

std::string utc_date_time_nanos(UtcTime t) {
  const Parts p = split(t);
  // Zero padding keeps the fraction's place value: 45 ms is 45000000 ns and prints as .045000000.
  return fmt::format("{}.{:09}", date_and_time(p), p.time.subseconds().count());
}

}  // namespace tavrix::engines::alarm
