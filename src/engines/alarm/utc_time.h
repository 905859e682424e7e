// UTC texts of the alarm engine and the anomaly detector. Both write UTC, never local time,
// whatever the process time zone says.
#pragma once
#include <string>

#include "core/clock.h"

namespace tavrix::engines::alarm {

using UtcTime = core::WallTime;

// "%H:%M:%S"
std::string utc_time_of_day(UtcTime t);
// "%Y-%m-%d %H:%M:%S"
std::string utc_date_time(UtcTime t);
// "%Y-%m-%d %H:%M:%S.%f" with the fraction as nine digits (nanoseconds).
std::string utc_date_time_nanos(UtcTime t);

}  // namespace tavrix::engines::alarm
