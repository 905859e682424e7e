/*
 * Starts the real alarm and anomaly engines and lets them run on their own while the test polls
 * for results. The periods are a few milliseconds and the first delay is zero, so many passes fit
 * into a short test. Because timing is not under control, the tests wait for a condition or a
 * number of passes instead of sleeping for a fixed time. They check that the engines are wired to
 * the project folder, the database, the event sink and the logs.
 */
#include <atomic>

#include "core/logging.h"
#include "core/places.h"
#include "core/system_log.h"
#include "engines/alarm/alarm_engine.h"
#include "engines/anomaly/anomaly_engine.h"
#include "engines/alarm/alarm_fixture.h"
#include "testing/eventually.h"
#include "testing/file_text.h"

namespace tavrix::engines {
namespace {

using namespace std::chrono_literals;
using tavrix::testing::eventually;
using tavrix::testing::write_text;

class EngineStart : public testing::EnginesTest {};

TEST_F(EngineStart, AlarmEngineWatchesTheCurrentProjectFolder) {
  core::LogCapture log;
  // No ".last_project": the default project folder of the app data folder.
  write_text(core::current_project_dir() / "alarms.alrm",
             R"([{"id":"r","enabled":true,"tagName":"T1","condition":">","threshold":1}])");
  cache_.insert("T1", 5);
  alarm::AlarmEngineOptions options;
  options.period = 10ms;
  options.first_delay = 0ms;
  auto engine = alarm::start_alarm_engine(cache_, shared_, sink_, options);
  EXPECT_TRUE(log.contains("[Engine] Starting Native Alarm Engine...\n"));
  ASSERT_TRUE(eventually([&] { return count("SELECT COUNT(*) FROM alarm_history") == 1; }));
  // A pass with rules emits one event, so three events mean at least three passes. Raising anew in
  // each pass would have left more than one row by then.
  ASSERT_TRUE(eventually([&] { return sink_.size() >= 3; }));
  engine.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM alarm_history"), 1) << "raised once over many passes";
  EXPECT_EQ(sink_.events().back().first, "backend-alarms-updated");
}

TEST_F(EngineStart, AnUndecodableRuleFileReachesTheSystemLogOnce) {
  core::LogCapture log;
  const auto file = core::current_project_dir() / "alarms.alrm";
  // The missing id makes the whole file undecodable. It stays unchanged over the passes, so a
  // single system log entry is expected.
  write_text(file, R"([{"enabled":true}])");
  alarm::AlarmEngineOptions options;
  options.period = 5ms;
  options.first_delay = 0ms;
  auto engine = alarm::start_alarm_engine(cache_, shared_, sink_, options);
  const std::string text = "[Alarm Engine] ❌ Failed to parse alarms file " + file.string() + ": [0]: missing field `id`";
  ASSERT_TRUE(eventually([&] { return log.contains(text); })) << log.text();
  engine.reset();
  const auto path = core::system_log_path();
  ASSERT_TRUE(path.has_value());
  const auto entries = core::read_system_log(*path);
  ASSERT_EQ(entries.size(), 1u) << entries.dump();
  // rfind with position 0 tests for a prefix, so the entry may carry more text after the expected
  // part.
  EXPECT_EQ(entries[0]["error"].get<std::string>().rfind(text, 0), 0u) << entries.dump();
}

TEST_F(EngineStart, AiEngineReportsAPersistentJump) {
  core::LogCapture log;
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  cache_.insert("T1", 5);
  // Declared before the engine, because the clock callback holds a reference to it and locals are
  // destroyed in reverse order.
  std::atomic<int> passes{0};
  anomaly::AiEngineOptions options;
  options.period = 5ms;
  options.first_delay = 0ms;
  // The clock hook doubles as a pass counter, which lets the test know when enough values have
  // been collected.
  options.wall_clock = [&passes] {
    ++passes;
    return std::chrono::system_clock::now();
  };
  auto engine = anomaly::start_ai_engine(cache_, shared_, sink_, options);
  EXPECT_TRUE(log.contains("[Engine] Starting AI Anomaly Detection Engine...\n"));
  // A value is tested only once ten earlier ones are in the window, so the test waits for twelve
  // clock calls before the jump. The constant 5 must not have caused a report by then.
  ASSERT_TRUE(eventually([&] { return passes.load() >= 12; }));
  EXPECT_EQ(sink_.size(), 0u);
  cache_.insert("T1", 100);
  // The first 100 meets a window without spread and goes unreported; the second one is reported.
  // The wait for exactly one event can succeed because further reports of the same tag are held
  // back for over 30 s.
  ASSERT_TRUE(eventually([&] { return sink_.size() == 1; }));
  ASSERT_TRUE(eventually([&] { return count("SELECT COUNT(*) FROM alarm_history WHERE priority = 'Critical'") == 1; }));
}

}  // namespace
}  // namespace tavrix::engines
