// The built binary started as its own process, with HOME and the XDG folders inside a test's
// folder and its output in a file there; in the test's working folder unless one is given.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/time_scale.h"

extern char** environ;

namespace tavrix::app::testing {

class AppProcess {
 public:
  AppProcess(const std::filesystem::path& home, std::vector<std::string> args, std::vector<std::string> extra_env = {},
             const std::string& output_name = "output.txt",
             const std::optional<std::filesystem::path>& working_dir = std::nullopt)
      : output_(home / output_name) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (entry.starts_with("HOME=") || entry.starts_with("XDG_") || entry.starts_with("TAVRIX_") ||
          entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY="))
        continue;
      env.emplace_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("TAVRIX_API_PORT=0");
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    env.push_back("XDG_STATE_HOME=" + (home / ".local/state").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    for (auto& e : extra_env) env.push_back(std::move(e));
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (working_dir) posix_spawn_file_actions_addchdir_np(&actions, working_dir->c_str());
    // Nothing of the test runner's open files (a merge lock, ctest's log) reaches the process or
    // what it starts, so a process left behind holds none of them.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // A group of its own: the destructor ends the process with everything it started (a
    // guardian's application), so a failed test leaves nothing running.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string binary = TAVRIX_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }

  ~AppProcess() {
    if (pid_ <= 0) return;
    // The whole group, also when the process itself has ended and left a child behind.
    ::kill(-pid_, SIGKILL);
    if (!exited_) ::waitpid(pid_, nullptr, 0);
  }
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void signal(int number) { ::kill(pid_, number); }
  void terminate() { signal(SIGTERM); }

  // The exit code (128 + signal for a signal), or nullopt when it has not ended within the bound
  // (times the machine's factor, testing/time_scale.h).
  std::optional<int> wait_exit(std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto until = tavrix::testing::deadline_after(bound);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  std::string output() const {
    std::ifstream in(output_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// Polls `ready` every 10 ms up to the bound (times the machine's factor).
template <typename Ready>
bool wait_until(Ready ready, std::chrono::seconds bound = std::chrono::seconds(30)) {
  const auto until = tavrix::testing::deadline_after(bound);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace tavrix::app::testing
