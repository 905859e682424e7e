// The rule file "alarms.alrm" of the current project, decoded again only when its size or
// modification time changes. File times tick coarsely, so a file written less than
// kRuleFileSettle before it was read is read again at every pass until it has been quiet that
// long, and decoded again only if its text differs. A file that cannot be read or decoded is
// reported once per change and the last good rules of the same file stay in force; a missing
// file means no rules.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/records/automation_records.h"
#include "engines/alarm/problem_report.h"

namespace tavrix::engines::alarm {

namespace fs = std::filesystem;
using database::records::AlarmConfig;

inline constexpr const char* kRuleFileName = "alarms.alrm";
// A file quiet for this long cannot be rewritten with the same size and time stamp unseen.
inline constexpr std::chrono::seconds kRuleFileSettle{2};

class AlarmRuleFile {
 public:
  // The rules to evaluate now from `path`.
  const std::vector<AlarmConfig>& load(const fs::path& path, const SystemLogWriter& system_log);
  // How often a text was decoded (tests check that an unchanged file is not).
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
  bool settled_ = false;            // stamp_ was old enough when read to be trusted
  std::optional<std::string> text_;  // the text last decoded from path_
  std::vector<AlarmConfig> rules_;  // the last good rules of path_
  std::size_t reads_ = 0;
};

}  // namespace tavrix::engines::alarm
