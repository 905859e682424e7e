/*
 * Starts the built binary with the child argument in a fresh temporary home and judges it from
 * outside, by the files it leaves, its captured output, its memory map and its exit code. Most
 * tests first poll for a sign of start-up, the database file or the listening line, and stop the
 * process with SIGTERM at the end. A start that should end by itself is waited for instead.
 */
#include <gtest/gtest.h>

#include "app/app_process.h"
#include "desktop/desktop_module.h"
#include "shell/guardian/instance_lock.h"
#include "shell/windows/desktop_shell.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::wait_until;

TEST(ChildStart, OpensTheDefaultProjectAndStopsOnSigterm) {
  tavrix::testing::TempDir home;
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  AppProcess child(home.path(), {"--child"});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_until([&] { return fs::exists(database); })) << child.output();
  child.terminate();
  // Zero means the application handled the stop itself: wait_exit gives 128 + 15 = 143 for a
  // process that SIGTERM killed.
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
  EXPECT_TRUE(fs::is_directory(home.path() / "Documents/Tavrix/data"));
  // AppProcess drops DISPLAY and WAYLAND_DISPLAY from the environment, so this line is expected
  // even when the tests run on a desktop.
  EXPECT_NE(child.output().find(shell::kNoDisplayLine), std::string::npos) << child.output();
}

// Without a display the desktop module is never loaded: none of GTK, WebKit or the module itself
// is mapped once everything else runs (its loopback API listens).
TEST(ChildStart, HeadlessMapsNoWindowLibraries) {
  tavrix::testing::TempDir home;
  AppProcess child(home.path(), {"--child"});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_until([&] { return child.output().find("API server LISTENING") != std::string::npos; }))
      << child.output();
  const std::string maps = tavrix::testing::file_text("/proc/" + std::to_string(child.pid()) + "/maps");
  // An empty maps text would pass the absence checks below, so finding libc first shows there was
  // something to search.
  ASSERT_NE(maps.find("libc.so"), std::string::npos);
  for (const char* library : {"libgtk-3", "libgdk-3", "libwebkit2gtk", "libjavascriptcoregtk", "libayatana",
                              desktop::kDesktopModuleFile})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  child.terminate();
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
}

TEST(ChildStart, UnopenableDatabaseEndsWithAnErrorNamingThePath) {
  tavrix::testing::TempDir home;
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  fs::create_directories(database);  // a folder where the file should be
  AppProcess child(home.path(), {"--child"});
  ASSERT_TRUE(child.started());
  const auto code = child.wait_exit();
  // wait_exit gives nullopt when the bound passes, so this must hold before the code is
  // dereferenced.
  ASSERT_TRUE(code.has_value()) << child.output();
  EXPECT_NE(*code, 0);
  EXPECT_NE(child.output().find("Failed to initialize native database at " + database.string() + ": "),
            std::string::npos)
      << child.output();
}

TEST(ChildStart, ChildAnywhereAmongTheArgumentsRunsTheApplication) {
  tavrix::testing::TempDir home;
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  AppProcess child(home.path(), {"--verbose", "--child"});
  ASSERT_TRUE(wait_until([&] { return fs::exists(database); })) << child.output();
  // No guardian: no PID file.
  EXPECT_FALSE(fs::exists(home.path() / "Documents/Tavrix/logs/.guardian_pid"));
  child.terminate();
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
}

TEST(ChildStart, ASecondApplicationSaysSoAndLeavesTheFirstAlone) {
  tavrix::testing::TempDir home;
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  // Both runs share one home, so they need different output names: AppProcess truncates the file
  // it opens, and a shared name would wipe what the first had written.
  AppProcess first(home.path(), {"--child"}, {}, "first.txt");
  ASSERT_TRUE(wait_until([&] { return fs::exists(database); })) << first.output();

  AppProcess second(home.path(), {"--child"}, {}, "second.txt");
  EXPECT_EQ(second.wait_exit(), 0) << second.output();
  // Stdout and stderr go to the same file, so equality rules out a further line on either.
  EXPECT_EQ(second.output(), std::string(shell::kAlreadyRunningLine) + "\n");
  EXPECT_EQ(first.wait_exit(std::chrono::seconds(0)), std::nullopt);  // still running

  first.terminate();
  EXPECT_EQ(first.wait_exit(), 0) << first.output();
}

}  // namespace
}  // namespace tavrix::app
