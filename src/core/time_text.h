// Local wall-clock time as the texts the history, the CSV files, the system log, the backup
// files, the credential notes and the alarms show.
#pragma once
#include <string>

#include "core/clock.h"

namespace tavrix::core {

// "YYYY-MM-DD HH:MM:SS"
std::string local_time_text(WallTime when = wall_now());
// "YYYY-MM-DD"
std::string local_date_text(WallTime when);
// "HH:MM:SS"
std::string local_time_of_day_text(WallTime when);

}  // namespace tavrix::core
