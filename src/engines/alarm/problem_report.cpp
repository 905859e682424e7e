/*
 * Sends a problem to the console first, then to the system log if a writer is given.
 */
#include "engines/alarm/problem_report.h"

#include "core/logging.h"
#include "core/system_log.h"
#include "engines/log_target.h"

namespace tavrix::engines::alarm {

SystemLogWriter default_system_log() {
  return [](std::string_view error) { return core::append_system_log(error); };
}

void report_problem(const SystemLogWriter& system_log, std::string_view text) {
  core::console_error_line(text);
  if (!system_log) return;
  // A failed entry goes to the logger, not back through report_problem(), which would call the
  // failing writer again.
  if (auto written = system_log(text); !written)
    core::logger(kEnginesLogTarget)->error("system log entry not written: {}", written.error());
}

}  // namespace tavrix::engines::alarm
