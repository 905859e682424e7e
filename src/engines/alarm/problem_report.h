// Problems an operator must see, not only a developer: a console error line and an entry in the
// system log. The system log writer is a parameter so tests can watch it.
#pragma once
#include <functional>
#include <string_view>

#include "core/result.h"

namespace tavrix::engines::alarm {

using SystemLogWriter = std::function<Status(std::string_view error)>;

// The application's shared system log (Documents/Tavrix/logs/system_log.json).
SystemLogWriter default_system_log();

// One console error line, and the same text as a system log entry (a failed entry is logged).
void report_problem(const SystemLogWriter& system_log, std::string_view text);

}  // namespace tavrix::engines::alarm
