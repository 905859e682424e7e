#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "testing/temp_home.h"

extern char** environ;

namespace tavrix::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The application started as its own process with HOME and the XDG folders inside `home`.
class ChildProcess {
 public:
  explicit ChildProcess(const fs::path& home) : output_(home / "child-output.txt") {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (entry.starts_with("HOME=") || entry.starts_with("XDG_") || entry.starts_with("TAVRIX_DB_PATH=") ||
          entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY="))
        continue;
      env.emplace_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("TAVRIX_API_PORT=0");
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    env.push_back("XDG_STATE_HOME=" + (home / ".local/state").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string binary = TAVRIX_BINARY;
    std::string flag = "--child";
    char* argv[] = {binary.data(), flag.data(), nullptr};
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  void terminate() { ::kill(pid_, SIGTERM); }

  // The exit code, or nullopt when the process has not ended within the bound.
  std::optional<int> wait_exit(std::chrono::seconds bound = 30s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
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
  fs::path output_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

bool wait_for_file(const fs::path& file, std::chrono::seconds bound = 30s) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(ChildStart, OpensTheDefaultProjectAndStopsOnSigterm) {
  testing::TempDir home;
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  ChildProcess child(home.path());
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_for_file(database)) << child.output();
  child.terminate();
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
  EXPECT_TRUE(fs::is_directory(home.path() / "Documents/Tavrix/data"));
  EXPECT_NE(child.output().find("windows and tray are off"), std::string::npos) << child.output();
}

TEST(ChildStart, UnopenableDatabaseEndsWithAnErrorNamingThePath) {
  testing::TempDir home;
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  fs::create_directories(database);  // a folder where the file should be
  ChildProcess child(home.path());
  ASSERT_TRUE(child.started());
  const auto code = child.wait_exit();
  ASSERT_TRUE(code.has_value()) << child.output();
  EXPECT_NE(*code, 0);
  EXPECT_NE(child.output().find("Failed to initialize native database at " + database.string() + ": "),
            std::string::npos)
      << child.output();
}

}  // namespace
}  // namespace tavrix::app
