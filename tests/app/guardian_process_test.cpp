#include "shell/guardian/guardian_process.h"

#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/app_process.h"
#include "core/system_log.h"
#include "shell/guardian/instance_lock.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using app::testing::AppProcess;
using app::testing::wait_until;
using namespace std::chrono_literals;

std::vector<std::string> headlines(const fs::path& log) {
  std::vector<std::string> out;
  for (const auto& e : core::read_system_log(log)) out.push_back(e.value("error", ""));
  return out;
}

// Real processes behind the seams: a script that exits with 3, then dies of SIGSEGV, then ends
// cleanly.
TEST(GuardianProcess, RecordsANonZeroExitAndASegfaultThenAClean) {
  tavrix::testing::TempHome home;
  const fs::path count = home.root() / "runs";
  const std::string script = "n=$(cat '" + count.string() + "' 2>/dev/null || echo 0); echo $((n+1)) > '" +
                             count.string() + "'; case $n in 0) exit 3;; 1) kill -SEGV $$;; *) exit 0;; esac";
  GuardianOptions fast;
  fast.restart_step = 1ms;
  run_guardian(process_seams({"/bin/sh", "-c", script}), fast);

  const auto log = home.documents() / "Tavrix/logs/system_log.json";
  const auto entries = core::read_system_log(log);
  ASSERT_EQ(entries.size(), 5u) << entries.dump(2);
  EXPECT_EQ(entries[0]["error"].get<std::string>().rfind("[Guardian] CLEAN_EXIT — Application exited normally", 0), 0u);
  EXPECT_EQ(entries[0]["resolved"], true);
  EXPECT_EQ(entries[1]["error"], "[Guardian] AUTO_RESTART — Restarting application in 0 seconds...");
  EXPECT_EQ(entries[1]["resolved"], true);
  EXPECT_NE(entries[2]["error"].get<std::string>().find("CRASH_DETECTED — Application crashed! Exit code: -11. "),
            std::string::npos);
  EXPECT_NE(entries[2]["error"].get<std::string>().find("Crash #2/5."), std::string::npos);
  EXPECT_EQ(entries[2]["resolved"], false);
  EXPECT_NE(entries[4]["error"].get<std::string>().find("Exit code: 3. "), std::string::npos);
  EXPECT_EQ(entries[4]["stack"], kGuardianStack);
  EXPECT_EQ(entries[4]["componentStack"], kGuardianComponent);
}

TEST(GuardianProcess, AProgramThatCannotBeStartedIsASpawnError) {
  tavrix::testing::TempHome home;
  GuardianOptions fast;
  fast.failure_delay = 1ms;
  run_guardian(process_seams({(home.root() / "missing-program").string()}), fast);
  const auto lines = headlines(home.documents() / "Tavrix/logs/system_log.json");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("[Guardian] START_GIVEN_UP", 0), 0u);
  EXPECT_EQ(lines[1], "[Guardian] SPAWN_ERROR — Failed to spawn child process: No such file or directory. Retrying in 0s.");
}

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = ::readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat("/proc/" + name + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) found.push_back(std::stoi(name));
  }
  ::closedir(proc);
  return found;
}

// True once `pid` runs the application itself and has taken over SIGTERM: its command line
// carries the child argument and it both blocks and catches the signal. Until its exec the new
// process is a copy of the guardian, which blocks every signal and still has the guardian's
// handler, and until the application's shell has set its handler a SIGTERM would kill it.
bool handles_sigterm(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  std::ifstream cmdline(dir + "/cmdline", std::ios::binary);
  const std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  if (args.find(std::string(kChildArgument) + '\0') == std::string::npos) return false;
  std::ifstream status(dir + "/status");
  const auto bit = 1ull << (SIGTERM - 1);
  bool blocked = false;
  bool caught = false;
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigBlk:", 0) == 0) blocked = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
    if (line.rfind("SigCgt:", 0) == 0) caught = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
  }
  return blocked && caught;
}

using tavrix::testing::file_text;

// The guardian of the real binary: PID file, a killed application comes back, a second start
// is refused, and a stop ends both cleanly.
TEST(GuardianProcess, TheRealGuardianBringsBackAKilledApplication) {
  tavrix::testing::TempDir home;
  const fs::path pid_file = home.path() / "Documents/Tavrix/logs/.guardian_pid";
  const fs::path log = home.path() / "Documents/Tavrix/logs/system_log.json";
  AppProcess guardian(home.path(), {}, {std::string(kRestartStepVariable) + "=100"}, "guardian.txt");
  ASSERT_TRUE(guardian.started());
  ASSERT_TRUE(wait_until([&] { return fs::exists(pid_file); })) << guardian.output();
  EXPECT_EQ(file_text(pid_file), std::to_string(guardian.pid()));

  std::vector<pid_t> children;
  ASSERT_TRUE(wait_until([&] { return (children = children_of(guardian.pid())).size() == 1; })) << guardian.output();
  const pid_t first = children[0];

  // A second start of either role is refused while this one runs, and changes nothing.
  AppProcess second(home.path(), {}, {}, "second.txt");
  EXPECT_EQ(second.wait_exit(), 0) << second.output();
  EXPECT_EQ(second.output(), std::string(kAlreadyRunningLine) + "\n");
  AppProcess second_child(home.path(), {"--child"}, {}, "second-child.txt");
  EXPECT_EQ(second_child.wait_exit(), 0) << second_child.output();
  EXPECT_EQ(second_child.output(), std::string(kAlreadyRunningLine) + "\n");
  EXPECT_EQ(file_text(pid_file), std::to_string(guardian.pid()));

  ASSERT_EQ(::kill(first, SIGKILL), 0);
  ASSERT_TRUE(wait_until([&] {
    children = children_of(guardian.pid());
    return children.size() == 1 && children[0] != first;
  })) << guardian.output();
  const auto lines = headlines(log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[Guardian] AUTO_RESTART — Restarting application in 0 seconds...");
  EXPECT_EQ(lines[1].rfind("[Guardian] CRASH_DETECTED — Application crashed! Exit code: -9. Uptime: ", 0), 0u)
      << lines[1];
  EXPECT_NE(guardian.output().find("[Tavrix Guardian] [CRASH_DETECTED] Application crashed! Exit code: -9."),
            std::string::npos)
      << guardian.output();

  // A stop of the guardian reaches the application, which ends cleanly; so does the guardian.
  // First the new application must have taken over its stop signals, as it does early in start-up.
  ASSERT_TRUE(wait_until([&] { return handles_sigterm(children[0]); })) << guardian.output();
  guardian.terminate();
  EXPECT_EQ(guardian.wait_exit(), 0) << guardian.output();
  EXPECT_FALSE(fs::exists(pid_file));
  EXPECT_EQ(headlines(log)[0].rfind("[Guardian] CLEAN_EXIT — ", 0), 0u) << guardian.output();
}

// After an update the guardian starts the installed, newer version: here a script standing in
// for it, which records how it was started and ends cleanly.
TEST(GuardianProcess, TheRealGuardianStartsANewerInstalledVersion) {
  tavrix::testing::TempDir home;
  const fs::path prefix = home.path() / ".local/state/com.tavrix.scada/app";
  const fs::path program = prefix / "versions/99.0.0/tavrix";
  const fs::path record = home.path() / "started-with";
  fs::create_directories(program.parent_path());
  std::ofstream(program) << "#!/bin/sh\necho \"$@ guardian=$TAVRIX_GUARDIAN_PID\" > '" << record.string() << "'\n";
  fs::permissions(program, fs::perms::owner_all);
  fs::create_directory_symlink("versions/99.0.0", prefix / "current");

  AppProcess guardian(home.path(), {}, {}, "guardian.txt");
  ASSERT_TRUE(guardian.started());
  EXPECT_EQ(guardian.wait_exit(), 0) << guardian.output();
  EXPECT_EQ(file_text(record), "--child guardian=" + std::to_string(guardian.pid()) + "\n");
  EXPECT_EQ(headlines(home.path() / "Documents/Tavrix/logs/system_log.json")[0].rfind("[Guardian] CLEAN_EXIT — ", 0), 0u);
}

}  // namespace
}  // namespace tavrix::shell
