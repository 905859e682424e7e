// The rule file "alarms.alrm" of the current project, read again only when its size or
// modification time changes. A file that cannot be read or decoded is reported once per change
// and the last good rules of the same file stay in force; a missing file means no rules.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "database/records/automation_records.h"
#include "engines/alarm/problem_report.h"

namespace tavrix::engines::alarm {

namespace fs = std::filesystem;
using database::records::AlarmConfig;

inline constexpr const char* kRuleFileName = "alarms.alrm";

class AlarmRuleFile {
 public:
  // The rules to evaluate now from `path`.
  const std::vector<AlarmConfig>& load(const fs::path& path, const SystemLogWriter& system_log);
  // How often a file was read and decoded (tests check that an unchanged file is not).
  std::size_t reads() const { return reads_; }

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type mtime{};
    bool operator==(const Stamp&) const = default;
  };
  void read(const fs::path& path, const SystemLogWriter& system_log);

  fs::path path_;
  std::optional<Stamp> stamp_;
  std::vector<AlarmConfig> rules_;  // the last good rules of path_
  std::size_t reads_ = 0;
};

}  // namespace tavrix::engines::alarm
