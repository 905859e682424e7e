#include "project/folder_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>

#include "core/logging.h"
#include "project/project_log.h"

extern char** environ;

namespace tavrix::project {

void SystemFolderOpener::open(const std::filesystem::path& folder) {
  std::string program = "xdg-open";
  std::string argument = folder.string();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Only the standard streams go with it: no port or file of the application stays open there.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  const int failed = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    core::logger(kProjectLogTarget)->info("Cannot start {}: {}", program, std::strerror(failed));
    return;
  }
  // The opener hands the folder to the desktop and exits; only its exit status is collected.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace tavrix::project
