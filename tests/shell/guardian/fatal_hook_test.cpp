/*
 * Checks what is left behind when the process dies of an uncaught throw or a reported fatal error.
 * Each death runs in a child process made by GoogleTest, which matches the exit code and the
 * stderr text. The parent then reads the system log that the child wrote, which works because both
 * use the same temporary home.
 */
#include "shell/guardian/fatal_hook.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "core/system_log.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

class FatalHookDeathTest : public ::testing::Test {
 protected:
  tavrix::testing::TempHome home;
};

TEST_F(FatalHookDeathTest, AnUncaughtExceptionOnAnyThreadIsRecordedAndEndsTheProcess) {
  // The hook is installed inside the statement, so it takes effect in the child only and the test
  // process keeps its own terminate handler.
  EXPECT_EXIT(
      {
        install_fatal_error_hook();
        std::thread([] { throw std::runtime_error("bad state in a task"); }).join();
      },
      ::testing::ExitedWithCode(kFatalExitCode),
      "\\[FATAL CRASH\\] Tavrix hit an unrecoverable error: 'bad state in a task' occurred in file 'unknown' at line 0");
  // This entry comes from the child's file; nothing the child changed in memory reaches the
  // parent.
  const auto entries = core::read_system_log(*core::system_log_path());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["error"], kFatalCrashLabel);
  EXPECT_EQ(entries[0]["stack"], fatal_message("bad state in a task", "file 'unknown' at line 0"));
  EXPECT_EQ(entries[0]["componentStack"], "file 'unknown' at line 0");
  EXPECT_EQ(entries[0]["resolved"], false);
}

TEST_F(FatalHookDeathTest, AThrownValueThatIsNoExceptionHasTheUnknownPayload) {
  EXPECT_EXIT(
      {
        install_fatal_error_hook();
        std::thread([] { throw 42; }).join();
      },
      ::testing::ExitedWithCode(kFatalExitCode), "'Unknown panic payload' occurred in");
}

TEST_F(FatalHookDeathTest, AFatalStartupErrorNamesItsPlaceAndExitCode) {
  EXPECT_EXIT(fatal_error("Failed to get current executable path", 7), ::testing::ExitedWithCode(7),
              "occurred in file 'tests/shell/guardian/fatal_hook_test.cpp' at line");
  const auto entries = core::read_system_log(*core::system_log_path());
  ASSERT_EQ(entries.size(), 1u);
  // rfind with position 0 is a prefix test, which leaves the line number open so that edits to
  // this file do not break it.
  EXPECT_EQ(entries[0]["componentStack"].get<std::string>().rfind("file 'tests/shell/guardian/fatal_hook_test.cpp' at line ", 0), 0u);
}

}  // namespace
}  // namespace tavrix::shell
