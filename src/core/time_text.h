// Local wall-clock time as the texts the history, the CSV files, the system log, the backup
// files and the credential notes show.
#pragma once
#include <string>

#include "core/clock.h"

namespace tavrix::core {

// "YYYY-MM-DD HH:MM:SS"
std::string local_time_text(WallTime when = wall_now());
// "YYYY-MM-DD"
std::string local_date_text(WallTime when);

}  // namespace tavrix::core
