/*
 * Tests how TAVRIX_LOG sets the level of the loggers and how LogCapture overrides that level while
 * it lives. The environment and the level are state of the whole process, so each test holds a
 * LogEnv that puts both back. In the capture test LogEnv is declared first and therefore outlives
 * the captures.
 */
#include "core/logging.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

// Restores TAVRIX_LOG and the level it gives.
class LogEnv {
 public:
  // Copies the text, because the pointer from getenv may stop being valid once setenv changes the
  // variable.
  LogEnv() {
    const char* v = std::getenv("TAVRIX_LOG");
    if (v) saved_ = v;
  }
  // The variable is restored before init_logging runs, since the level is taken from it.
  ~LogEnv() {
    if (saved_) ::setenv("TAVRIX_LOG", saved_->c_str(), 1);
    else ::unsetenv("TAVRIX_LOG");
    init_logging();
  }
  void set(const char* value) {
    if (value) ::setenv("TAVRIX_LOG", value, 1);
    else ::unsetenv("TAVRIX_LOG");
    init_logging();
  }

 private:
  // Empty means the variable was not set, so the destructor unsets it instead of writing an empty
  // text.
  std::optional<std::string> saved_;
};

TEST(Logging, LevelComesFromTavrixLogAndDefaultsToErrors) {
  LogEnv env;
  struct Case { const char* value; spdlog::level::level_enum lowest_shown; };
  const Case cases[] = {
      {nullptr, spdlog::level::err}, {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},
      {"info", spdlog::level::info}, {"warn", spdlog::level::warn},   {"error", spdlog::level::err},
      {"off", spdlog::level::off},   {"INFO", spdlog::level::err},    {"verbose", spdlog::level::err},
  };
  for (const auto& c : cases) {
    env.set(c.value);
    // The same two names return in each case, so a level left over from an earlier case would
    // show.
    for (auto target : {"tavrix_lib::test_existing", "tavrix_lib::test_new"}) {
      auto log = logger(target);
      // Stops before off, which is no level for records. For "off" each comparison is then false:
      // nothing is shown.
      for (int l = spdlog::level::trace; l < spdlog::level::off; ++l) {
        const auto level = static_cast<spdlog::level::level_enum>(l);
        EXPECT_EQ(log->should_log(level), level >= c.lowest_shown)
            << (c.value ? c.value : "unset") << " " << target << " level " << l;
      }
    }
  }
}

TEST(LogCapture, TakesConsoleLinesAndRecordsOfEveryLevel) {
  LogEnv env;
  // Unset means errors only, so the debug and trace records below are seen only because a capture
  // lowers the level.
  env.set(nullptr);
  auto log = logger("tavrix_lib::capture_test");
  {
    LogCapture capture;
    console_line("[Startup] one");
    console_error_line("[Startup] ❌ two");
    log->debug("[DB Migration] debug record {}", 3);
    spdlog::info("default logger record");
    EXPECT_TRUE(capture.contains("[Startup] one\n"));
    EXPECT_TRUE(capture.contains("[Startup] ❌ two\n"));
    EXPECT_TRUE(capture.contains("[DB Migration] debug record 3"));
    EXPECT_TRUE(capture.contains("default logger record"));
    {
      LogCapture inner;
      console_line("[Startup] one");
      EXPECT_EQ(inner.count("[Startup] one"), 1u);
    }
    // Captures nest: the outer one has its own first line plus the one written while the inner one
    // was active.
    EXPECT_EQ(capture.count("[Startup] one"), 2u);
    EXPECT_TRUE(log->should_log(spdlog::level::debug)) << "the inner capture's end keeps the outer one";

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 100; ++i) {
          console_line("[Thread] line");
          log->trace("[Thread] record");
        }
      });
    // All writers must be done before counting: 4 threads times 100 rounds make 400 of each kind.
    for (auto& t : threads) t.join();
    EXPECT_EQ(capture.count("[Thread] line\n"), 400u);
    EXPECT_EQ(capture.count("[Thread] record"), 400u);
  }
  EXPECT_FALSE(log->should_log(spdlog::level::warn)) << "the level comes back after capturing";
  EXPECT_TRUE(log->should_log(spdlog::level::err));
}

}  // namespace
}  // namespace tavrix::core
