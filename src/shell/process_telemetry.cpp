/*
 * Turns two readings of the kernel's per-process counters into a CPU percentage and a memory
 * figure. Sampling blocks the calling thread for the interval between the readings.
 */
#include "shell/process_telemetry.h"

#include <unistd.h>

#include <string>
#include <thread>

#include "core/file_read.h"

namespace tavrix::shell {

namespace fs = std::filesystem;

nlohmann::json telemetry_json(const SystemTelemetry& telemetry) {
  return {{"cpu_usage", telemetry.cpu_usage}, {"memory_mb", telemetry.memory_mb}};
}

std::optional<ProcessTimes> read_process_times(const fs::path& proc_dir) {
  const auto stat = core::read_file_text(proc_dir / "stat");
  const auto statm = core::read_file_text(proc_dir / "statm");
  if (!stat || !statm) return std::nullopt;
  // The command name in parentheses may hold blanks; the fields after its last ")" begin with
  // field 3 (state), so user and system time (fields 14 and 15) are the 12th and 13th there.
  const auto close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(close + 1));
  std::string skipped;
  // Eleven reads skip fields 3 to 13, which leaves field 14 next.
  for (int i = 0; i < 11; ++i) fields >> skipped;
  std::uint64_t user = 0, system = 0;
  if (!(fields >> user >> system)) return std::nullopt;

  std::istringstream pages(*statm);
  std::uint64_t size = 0, resident = 0;
  if (!(pages >> size >> resident)) return std::nullopt;
  const long page_size = ::sysconf(_SC_PAGESIZE);
  // statm counts pages: 512 resident pages of 4096 bytes are 2,097,152 bytes, later reported as 2
  // MB.
  return ProcessTimes{user + system, resident * static_cast<std::uint64_t>(page_size > 0 ? page_size : 4096)};
}

SystemTelemetry sample_system_telemetry(std::chrono::milliseconds sample, const fs::path& proc_dir) {
  const auto started = std::chrono::steady_clock::now();
  const auto first = read_process_times(proc_dir);
  if (!first) return {};
  std::this_thread::sleep_for(sample);
  const auto second = read_process_times(proc_dir);
  // The measured time is used rather than `sample`, since the sleep can last longer than asked.
  const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!second) return {};
  const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
  SystemTelemetry telemetry;
  telemetry.memory_mb = second->resident_bytes / (1024 * 1024);
  // The tick counts are unsigned, so a smaller second reading would wrap to a huge difference; CPU
  // then stays 0 while memory is still reported. With 100 ticks per second, 5 ticks over 0.1 s are
  // 0.05 s of CPU time, or 50 percent.
  if (wall > 0 && ticks_per_second > 0 && second->cpu_ticks >= first->cpu_ticks) {
    const double cpu_seconds = static_cast<double>(second->cpu_ticks - first->cpu_ticks) / ticks_per_second;
    telemetry.cpu_usage = static_cast<float>(cpu_seconds / wall * 100.0);
  }
  return telemetry;
}

}  // namespace tavrix::shell
