/*
 * Resolves the version link under the install prefix and decides from it which program path to
 * start; nothing is cached, so a call sees the link as it stands at that moment.
 */
#include "shell/guardian/guardian_program.h"

#include <unistd.h>

#include "shell/update/update_manifest.h"
#include "shell/update/updater.h"

namespace tavrix::shell {

namespace fs = std::filesystem;

std::optional<InstalledVersion> installed_version(const fs::path& prefix) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(prefix / kCurrentLink, ec);
  // The updater writes "versions/<v>"; anything else was not made by it and is not followed.
  if (ec || target.is_absolute() || target.parent_path() != kVersionsFolder) return std::nullopt;
  // For a link to versions/1.4.0 this is "1.4.0", which must still parse as a version.
  const std::string version = target.filename().string();
  if (!parse_version(version)) return std::nullopt;
  InstalledVersion installed{version, prefix / kVersionsFolder / version / kApplicationProgram, false};
  // A missing or non-executable program still gives a result, with runnable false; the error_code
  // overload keeps a failed lookup from throwing.
  installed.runnable = fs::is_regular_file(installed.program, ec) && ::access(installed.program.c_str(), X_OK) == 0;
  return installed;
}

fs::path application_program(const fs::path& running, std::string_view running_version,
                             const std::optional<InstalledVersion>& installed) {
  if (installed && installed->runnable && is_newer_version(installed->version, running_version))
    return installed->program;
  return running;
}

}  // namespace tavrix::shell
