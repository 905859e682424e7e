/*
 * Runs the anomaly pass step by step with a clock and values set by the test. Each pass compares
 * the current value of a marked tag with the window of its earlier values and then adds it to the
 * window. Reports are checked in the returned list, in the single event of the pass, in the log
 * and as alarm_history rows. Windows, the time of the last report and unwritten rows live in the
 * fixture's state and carry over between passes.
 */
#include "engines/anomaly/anomaly_pass.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "core/time_text.h"
#include "engines/alarm/alarm_fixture.h"

namespace tavrix::engines::anomaly {
namespace {

using nlohmann::json;
using tavrix::engines::testing::utc_at;

class AnomalyPass : public tavrix::engines::testing::EnginesTest {
 protected:
  std::vector<AnomalyEvent> pass(double at_seconds = 0) {
    return run_anomaly_pass(state_, AnomalyPassDeps{&cache_, &shared_, &sink_}, utc_at(at_seconds));
  }
  // One pass per value of T1, two seconds apart; the reports of the last.
  std::vector<AnomalyEvent> feed(const std::vector<double>& values) {
    // clock_ keeps running from one call to the next, so several feeds form one continuous series.
    // Reports of earlier values in the list are dropped; to see the report of a value, feed it as
    // the last one.
    std::vector<AnomalyEvent> last;
    for (double v : values) {
      cache_.insert("T1", v);
      last = pass(clock_ += 2);
    }
    return last;
  }
  // For an even n this gives a mean of 10.5 and a spread of 0.5, which keeps the expected scores
  // easy to work out.
  static std::vector<double> alternating(std::size_t n) {
    std::vector<double> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(i % 2 ? 11 : 10);
    return out;
  }

  AnomalyState state_;
  double clock_ = 0;
};

// The tenth value meets only nine earlier ones and is stored untested, even at 1e6. It lifts the
// mean to about 1e5 and the spread to about 3e5, so the eleventh has to be as far off as -1e7, a
// score near -34, to stand out.
TEST_F(AnomalyPass, NeedsTenValuesBeforeTesting) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  EXPECT_TRUE(feed(alternating(9)).empty());
  EXPECT_TRUE(feed({1e6}).empty()) << "nine values say nothing yet";
  EXPECT_EQ(state_.windows.at("T1").size(), 10u);
  EXPECT_EQ(feed({-1e7}).size(), 1u) << "the eleventh value is tested";
}

// 12 gives (12 - 10.5) / 0.5 = 3 and passes, as the limit is exclusive; 12.1 gives 3.2. The state
// is reset in between because the 12 has entered the window and would change mean and spread.
TEST_F(AnomalyPass, ThreeDeviationsExactlyIsNotAnomalousButMoreIs) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  feed(alternating(10));  // mean 10.5, spread 0.5
  EXPECT_TRUE(feed({12}).empty()) << "z = 3";
  state_ = AnomalyState{};
  feed(alternating(10));
  const auto reports = feed({12.1});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].mean, 10.5);
  EXPECT_NEAR(reports[0].z_score, 3.2, 1e-12);
}

// The first 6 meets sixty equal values and scores 0. The second meets 59 fives and one 6: mean
// 5.017, spread 0.128, so (6 - 5.017) / 0.128 is about 7.68. The window stays at 60 because the
// oldest value makes room for the new one.
TEST_F(AnomalyPass, ConstantWindowReportsAJumpOnlyWhenItPersists) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  feed(std::vector<double>(60, 5.0));
  EXPECT_TRUE(feed({6}).empty()) << "no spread: z = 0";
  const auto reports = feed({6});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NEAR(reports[0].z_score, 7.68, 0.01);
  EXPECT_EQ(state_.windows.at("T1").size(), 60u);
}

// Passes are two seconds apart and each value is far enough off to be reported. The gap of 30 s is
// still silent, so the next report comes at 32 s. The 25 passes span 50 s, enough for a second
// report.
TEST_F(AnomalyPass, ReportsATagAgainOnlyAfterThirtyOneSeconds) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  feed(alternating(20));
  std::vector<double> report_times;
  for (int i = 0; i < 25; ++i) {
    cache_.insert("T1", std::pow(10.0, 3 + i));  // ten times the last: far off every pass
    if (!pass(clock_ += 2).empty()) report_times.push_back(clock_);
  }
  ASSERT_GE(report_times.size(), 2u);
  EXPECT_EQ(report_times[1] - report_times[0], 32) << "30 whole seconds are not enough";
}

TEST_F(AnomalyPass, TwoTagsInOnePassMakeOneEventAndTwoRows) {
  core::LogCapture log;
  // B is inserted before A so that the order of the event shows the order of the query and not an
  // alphabetical one.
  add_tag("B", "Second", 1.0, std::nullopt, true);
  add_tag("A", "First", 1.0, std::nullopt, true);
  add_tag("C", "Unmarked");
  for (int i = 0; i < 10; ++i) {
    for (const char* id : {"A", "B", "C"}) cache_.insert(id, i % 2 ? 11 : 10);
    EXPECT_TRUE(pass(clock_ += 2).empty());
  }
  // 12.1 and 8.9 lie 1.6 on either side of the mean, so the scores are 3.2 and -3.2 and both
  // directions are covered. C jumps too but is not marked, so it must stay out of the reports.
  cache_.insert("A", 12.1);
  cache_.insert("B", 8.9);
  cache_.insert("C", 100);
  const auto reports = pass(clock_ += 2);
  const std::string at = core::local_time_text(utc_at(clock_));  // 23:30:37 UTC, in the process's zone
  ASSERT_EQ(reports.size(), 2u);
  ASSERT_EQ(sink_.size(), 1u) << "nothing is emitted for passes without a report";
  EXPECT_EQ(sink_.events()[0].first, "backend-ai-anomaly-triggered");
  const json event = json::parse(sink_.events()[0].second);
  EXPECT_EQ(event[0]["tag_id"], "B") << "in the order of the tag query";
  EXPECT_EQ(event[1]["tag_id"], "A");
  EXPECT_EQ(event[0]["time"], at);
  // The event carries the unrounded score, -3.1999999999999993, while the log line and the history
  // message round to two decimals.
  EXPECT_EQ(sink_.events()[0].second,
            R"([{"tag_id":"B","value":8.9,"mean":10.5,"z_score":-3.1999999999999993,"time":")" + at + R"("},)"
            R"({"tag_id":"A","value":12.1,"mean":10.5,"z_score":3.1999999999999993,"time":")" + at + R"("}])");
  EXPECT_TRUE(log.contains("[AI Anomaly] Tag: A, Val: 12.1, Mean: 10.50, Z-Score: 3.20\n")) << log.text();

  auto rows = pool_.query("SELECT start_time, tag_id, message, priority, status, ack, end_time FROM alarm_history ORDER BY id");
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ(rows->at(0), (database::Row{at, "B",
                                        "AI 이상감지: 예상 범위를 크게 벗어남 (현재값: 8.90, 평균: 10.50, Z-Score: -3.20)",
                                        "Critical", "Active", std::int64_t{0}, nullptr}));
  EXPECT_EQ(std::get<std::string>(rows->at(1)[1]), "A");
}

// A single NaN or infinity in the window would spoil its mean and spread for as long as it stayed
// there. The size of 10 and the unchanged mean of 10.5 show that these values are skipped and not
// replaced.
TEST_F(AnomalyPass, NonFiniteValuesNeverEnterAWindow) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  feed(alternating(10));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(feed({nan, inf, -inf}).empty());
  EXPECT_EQ(state_.windows.at("T1").size(), 10u);
  const auto reports = feed({12.1});
  ASSERT_EQ(reports.size(), 1u) << "the window still tests as before";
  EXPECT_EQ(reports[0].mean, 10.5);
}

// Windows are cleared only when no tag at all is marked. As long as T2 is marked the window of T1
// remains, although T1 itself is no longer tested.
TEST_F(AnomalyPass, UnmarkingEveryTagClearsTheWindows) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  add_tag("T2", "Level", 1.0, std::nullopt, true);
  feed(alternating(12));
  EXPECT_EQ(state_.windows.size(), 1u) << "T2 has no value: skipped, no window";
  exec("UPDATE tags SET ai_anomaly = 0 WHERE id = 'T1'");
  feed({1});
  EXPECT_EQ(state_.windows.size(), 1u) << "one tag is still marked: windows stay";
  exec("UPDATE tags SET ai_anomaly = 0");
  feed({1});
  EXPECT_TRUE(state_.windows.empty());
  exec("UPDATE tags SET ai_anomaly = 1 WHERE id = 'T1'");
  // Marking the tag again starts from an empty window, so ten values have to come in before the
  // next one is tested.
  EXPECT_TRUE(feed(alternating(10)).empty());
  EXPECT_TRUE(feed({1e6}).size() == 1u) << "ten new values, then tested";

  exec("DROP TABLE tags");
  // T1 was reported two seconds earlier, so silence alone would prove little here; the emptied
  // windows below show the effect of the failed query.
  EXPECT_TRUE(feed({1e6}).empty());
  EXPECT_TRUE(state_.windows.empty()) << "a failed query counts as no marked tag";
}

// The report is returned although its row could not be stored. The following value 10 is no
// anomaly, so the one row found at the end must be the one that had been waiting.
TEST_F(AnomalyPass, FailedRowsAreWrittenAtALaterPass) {
  add_tag("T1", "Flow", 1.0, std::nullopt, true);
  feed(alternating(10));
  exec("ALTER TABLE alarm_history RENAME TO away");
  EXPECT_EQ(feed({100}).size(), 1u);
  EXPECT_EQ(state_.history.size(), 1u);
  exec("ALTER TABLE away RENAME TO alarm_history");
  feed({10});
  EXPECT_EQ(state_.history.size(), 0u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM alarm_history"), 1);
}

}  // namespace
}  // namespace tavrix::engines::anomaly
