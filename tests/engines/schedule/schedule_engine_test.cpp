// The engine on its own thread: start line, passes at its period with the injected clock.
#include "engines/schedule/schedule_engine.h"

#include <gtest/gtest.h>

#include "core/logging.h"
#include "engines/schedule/schedule_fixture.h"
#include "engines/schedule/schedule_texts.h"
#include "testing/eventually.h"

namespace tavrix::engines::schedule {
namespace {

using namespace std::chrono_literals;

class ScheduleEngineTest : public testing::ScheduleTest {};

TEST_F(ScheduleEngineTest, PassesFollowTheClock) {
  add_tag("V1", "VD", "1");
  // Weekday 1 is Monday and slots last half an hour, so slot 16 runs from 08:00 to 08:30. The
  // clock starts at 08:20, inside it.
  add_schedule("V1", R"({"grid":)" + testing::grid_json({{1, 16}}) + "}");
  // Atomic because the engine's thread reads it through the clock while the test changes it.
  std::atomic<int> minute{0};
  ScheduleEngineOptions options;
  options.period = 10ms;
  options.first_delay = 10ms;
  options.base_url = "http://127.0.0.1:" + std::to_string(server_->port());
  options.clock = [&] { return testing::monday(8, 20 + minute.load()); };
  core::LogCapture capture;
  auto engine = start_schedule_engine(shared_, cache_, sink_, deps().modbus, options);
  EXPECT_TRUE(capture.contains(std::string(kEngineLogPrefix) + kStartingText));
  ASSERT_TRUE(tavrix::testing::eventually([&] { return cache_.get("V1") == 1.0; }));
  minute = 10;  // 08:30: the slot is over
  ASSERT_TRUE(tavrix::testing::eventually([&] { return cache_.get("V1") == 0.0; }));
  engine.reset();
  // Two posts in all, for 1 and then 0: the many passes between find the target already in
  // TagCache and write nothing.
  EXPECT_EQ(ingested().size(), 2u);
}

}  // namespace
}  // namespace tavrix::engines::schedule
