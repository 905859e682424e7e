// Which program the guardian starts. An update unpacks a newer version into the install prefix
// and switches "current" to it; the guardian starts that version from then on, so the restart
// after an install runs the new program. A prefix left with an older version than the one
// running (the running one was upgraded some other way) is not taken: no downgrade.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::shell {

struct InstalledVersion {
  std::string version;             // as the "current" link names it
  std::filesystem::path program;   // <prefix>/versions/<version>/tavrix
  bool runnable = false;           // a regular file this user may execute
};

// What "<prefix>/current" names, when it is a link of the updater's form ("versions/<v>").
std::optional<InstalledVersion> installed_version(const std::filesystem::path& prefix);

// The installed program when it is runnable and newer than `running_version`, else `running`.
std::filesystem::path application_program(const std::filesystem::path& running, std::string_view running_version,
                                          const std::optional<InstalledVersion>& installed);

}  // namespace tavrix::shell
