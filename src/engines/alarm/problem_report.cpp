#include "engines/alarm/problem_report.h"

#include "core/logging.h"

namespace tavrix::engines::alarm {

SystemLogWriter default_system_log() {
  // SYSTEM-LOG SEAM: the shared system log writer is not in core yet; until it is, problems
  // reach the console only. Replace the body with a call to the system log append.
  return [](std::string_view) -> Status { return {}; };
}

void report_problem(const SystemLogWriter& system_log, std::string_view text) {
  core::console_error_line(text);
  if (!system_log) return;
  if (auto written = system_log(text); !written)
    core::logger("tavrix::engines")->error("system log entry not written: {}", written.error());
}

}  // namespace tavrix::engines::alarm
