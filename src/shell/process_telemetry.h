// CPU and memory figures of the application process, from the kernel's process statistics.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace tavrix::shell {

struct SystemTelemetry {
  float cpu_usage = 0;         // percent of one processor (100 = one core busy)
  std::uint64_t memory_mb = 0;  // resident bytes / 1,048,576, fraction dropped
};

nlohmann::json telemetry_json(const SystemTelemetry& telemetry);

struct ProcessTimes {
  std::uint64_t cpu_ticks = 0;      // user + system time, in clock ticks
  std::uint64_t resident_bytes = 0;
};

// The figures of /proc/<pid> at `proc_dir` (default the own process); nullopt when unreadable.
std::optional<ProcessTimes> read_process_times(const std::filesystem::path& proc_dir = "/proc/self");

// The CPU percent is the process's CPU time over two readings `sample` apart, divided by the
// wall time between them; a process that cannot be read gives zeros.
SystemTelemetry sample_system_telemetry(std::chrono::milliseconds sample = std::chrono::milliseconds(100),
                                        const std::filesystem::path& proc_dir = "/proc/self");

}  // namespace tavrix::shell
