// The historian's cycle against a real project database and real day files, with a hand-moved clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "engines/historian/historian_fixture.h"
#include "tags/tag_history.h"

namespace tavrix::engines::historian {
namespace {

using nlohmann::json;
using testing::day_rows;
using testing::HistorianTest;
using testing::local_time;

TEST_F(HistorianTest, EventRecordsOnlyChangesBeyondTheDeadbandFromTheLastRecorded) {
  // The clock starts at 13:05:09 and each cycle moves it by one second, so the three values fall
  // on :09, :10 and :11. The missing :10 row shows that a change of exactly 1e-6 is not enough.
  const auto m = model("Ev", {"T1"}, "EVENT");
  // After 0 was recorded: 1e-6 is no change, 1.1e-6 is one.
  for (double v : {0.0, 1e-6, 1.1e-6}) cycle({m}, {{"T1", v}});
  // A slow drift counts against the last recorded number: 4e-7 and 8e-7 make no row, 1.2e-6 does.
  const auto drift = model("Drift", {"T1"}, "EVENT");
  // Ev used up three seconds, so these cycles run from :12 to :15. Neighbouring values differ by
  // only 4e-7; compared with the previous sample instead of the last recorded one, the drift would
  // never make a row.
  for (double v : {0.0, 4e-7, 8e-7, 1.2e-6}) cycle({drift}, {{"T1", v}});

  EXPECT_EQ(day_rows(day_file("Ev", "2024-05-01")),
            (std::vector<std::string>{"2024-05-01 13:05:09,T1,T1,0", "2024-05-01 13:05:11,T1,T1,0.0000011"}));
  EXPECT_EQ(day_rows(day_file("Drift", "2024-05-01")),
            (std::vector<std::string>{"2024-05-01 13:05:12,T1,T1,0", "2024-05-01 13:05:15,T1,T1,0.0000012"}));
}

TEST_F(HistorianTest, IntervalIsDueAtOnceThenAfterItsPeriod) {
  const auto fifteen = model("Default", {"T1"});  // no method, no interval: INTERVAL every 900 s
  // An interval of "0" is due in every cycle, so this model counts the cycles: three rows.
  const auto every = model("Every", {"T1"}, "INTERVAL", "0");
  const auto lower = model("Lower", {"T1"}, "interval");  // methods are matched exactly
  const core::TagCache::Map cache{{"T1", 25.0}};
  // The cycles run at 0, 899 and 900 seconds. The default model records at the first and the last,
  // 13:05:09 and 13:20:09; at 899 seconds it is one second early.
  cycle({fifteen, every, lower}, cache, std::string("{}"), std::chrono::seconds(899));
  cycle({fifteen, every, lower}, cache, std::string("{}"), std::chrono::seconds(1));
  cycle({fifteen, every, lower}, cache);
  EXPECT_EQ(day_rows(day_file("Default", "2024-05-01")),
            (std::vector<std::string>{"2024-05-01 13:05:09,T1,T1,25", "2024-05-01 13:20:09,T1,T1,25"}));
  EXPECT_EQ(day_rows(day_file("Every", "2024-05-01")).size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(day_file("Lower", "2024-05-01")));
  // A model without tags is not sampled.
  cycle({model("Empty", {}, "INTERVAL", "0")}, cache);
  EXPECT_FALSE(std::filesystem::exists(day_file("Empty", "2024-05-01")));
}

TEST_F(HistorianTest, MidnightOfTheMonthsLastDayStartsANewFileAndANewTable) {
  // The first cycle runs in the last second of May, and its one-second step carries the clock to
  // midnight for the second cycle.
  wall_ = local_time(2024, 5, 31, 23, 59, 59);
  const auto m = model("Boiler", {"T1"}, "INTERVAL", "0");
  cycle({m}, {{"T1", 1.5}});
  cycle({m}, {{"T1", 2.5}});

  EXPECT_EQ(day_rows(day_file("Boiler", "2024-05-31")), (std::vector<std::string>{"2024-05-31 23:59:59,T1,T1,1.5"}));
  EXPECT_EQ(day_rows(day_file("Boiler", "2024-06-01")), (std::vector<std::string>{"2024-06-01 00:00:00,T1,T1,2.5"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_history_2024_05"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_history_2024_06"), 1);
  // The index of a month's table is made along with the table, so a new month needs no
  // preparation.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_tag_history_2024_06_id_time'"), 1);
  // tag_current holds one row per tag: the June value has replaced the May one, while the history
  // keeps both.
  auto current = pool_.query("SELECT value, quality, timestamp FROM tag_current WHERE tag_id = 'T1'");
  ASSERT_TRUE(current.ok() && current->size() == 1u);
  EXPECT_EQ(std::get<double>((*current)[0][0]), 2.5);
  EXPECT_EQ(std::get<std::int64_t>((*current)[0][1]), 192);
  EXPECT_EQ(std::get<std::string>((*current)[0][2]), "2024-06-01 00:00:00");

  // The tag-history route reads both months back.
  auto conn = pool_.acquire();
  ASSERT_TRUE(conn.ok()) << conn.error();
  // The two points lie in different month tables, yet come back as one list in time order.
  const auto points = tags::read_tag_history(**conn, tags::history_filter("T1", std::nullopt, std::nullopt, std::nullopt));
  ASSERT_TRUE(points.ok()) << points.error();
  EXPECT_EQ(tags::history_points_json(*points),
            json::parse(R"([{"time":"2024-05-31 23:59:59","T1":1.5},{"time":"2024-06-01 00:00:00","T1":2.5}])"));
}

TEST_F(HistorianTest, EntriesRecordTheirTagKeyAndUnknownTagsNothing) {
  // tag_1 has its value as text and a scale: 12.5 times 10 is 125. tag_7 has a number and no
  // scale, so it stays 25, and its alias serves as the name.
  const json listing = {{"AI", {{"tag_1", {{"name", "Inlet"}, {"value", "12.5"}, {"scale", 10}}},
                                {"tag_7", {{"alias", "Pump, main"}, {"value", 25.0}}}}}};
  // "a:b:c" loses only its first part, so the key b:c is looked up and found in the cache. "ghost"
  // is in neither source and leaves no row, not even an empty one.
  const auto m = model("Keys", {"AI:tag_1", "a:b:c", "tag_7", "ghost"}, "INTERVAL", "0");
  cycle({m}, {{"b:c", 0.0025}}, listing.dump());
  EXPECT_EQ(day_rows(day_file("Keys", "2024-05-01")),
            (std::vector<std::string>{"2024-05-01 13:05:09,tag_1,Inlet,125", "2024-05-01 13:05:09,b:c,b:c,0.0025",
                                      "2024-05-01 13:05:09,tag_7,\"Pump, main\",25"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_history_2024_05"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_current WHERE tag_id = 'ghost'"), 0);
}

TEST_F(HistorianTest, WithTheLoopbackDownValuesComeUnscaledFromTheCacheNamedByKey) {
  const auto m = model("Down", {"AI:T1", "T2"}, "INTERVAL", "0");
  // A missing reply stands for the failed fetch. Without the list there are no names or scales, so
  // both the value and the key are recorded as they are.
  cycle({m}, {{"T1", 3.0}, {"T2", -3.75}}, std::nullopt);
  EXPECT_EQ(day_rows(day_file("Down", "2024-05-01")),
            (std::vector<std::string>{"2024-05-01 13:05:09,T1,T1,3", "2024-05-01 13:05:09,T2,T2,-3.75"}));
}

TEST_F(HistorianTest, SameTagTwiceInOneSecondKeepsTwoFileRowsAndTheLaterTableValue) {
  auto first = model("Shared", {"T1"}, "INTERVAL", "0");
  // The ids differ while the name is the same, so two separate models write to one day file.
  first.id = "a";
  auto second = model("Shared", {"T1"}, "INTERVAL", "0");
  second.id = "b";
  const json listing = {{"AI", {{"T1", {{"value", 1}}}}}};
  // run_cycle is called directly because cycle() would move the clocks; both samples must carry
  // the same second.
  collector_->run_cycle({first}, listing.dump(), {});
  collector_->run_cycle({second}, json{{"AI", {{"T1", {{"value", 2}}}}}}.dump(), {});
  EXPECT_EQ(day_rows(day_file("Shared", "2024-05-01")).size(), 2u);
  // The table keeps one row for a tag and time, so the second sample's 2 replaces the 1. The file
  // is only appended to and keeps both.
  auto rows = pool_.query("SELECT value FROM tag_history_2024_05");
  ASSERT_TRUE(rows.ok() && rows->size() == 1u);
  EXPECT_EQ(std::get<double>((*rows)[0][0]), 2.0);
}

TEST_F(HistorianTest, AFolderThatCannotTakeTheFileIsReportedOnceAndTheDatabaseStillGetsTheRows) {
  // A regular file stands where the save path needs a folder, so "blocker/sub" cannot be created.
  std::ofstream(home_.root() / "blocker") << "x";
  auto blocked = model("Blocked", {"T1"}, "INTERVAL", "0");
  blocked.save_path = (home_.root() / "blocker" / "sub").string();
  // Joined to the log folder, this name would put the file one level up, in the home root. That is
  // the path checked below.
  auto escaping = model("../escaped", {"T2"}, "INTERVAL", "0");
  core::LogCapture capture;
  // The three cycles fail in the same way each time, but each cause is logged only once. The
  // database rows do not depend on the file: one per second makes three for each tag.
  for (int i = 0; i < 3; ++i) cycle({blocked, escaping}, {{"T1", 1.0}, {"T2", 2.0}});
  EXPECT_EQ(capture.count("Cannot write the day file"), 1u) << capture.text();
  EXPECT_EQ(capture.count("cannot name a file"), 1u) << capture.text();
  EXPECT_FALSE(std::filesystem::exists(home_.root() / "escaped_2024-05-01.csv"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_history_2024_05 WHERE tag_id = 'T1'"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_history_2024_05 WHERE tag_id = 'T2'"), 3);
}

TEST_F(HistorianTest, ADatabaseErrorRollsTheBatchBackAndKeepsTheFileRows) {
  // With this table gone, writing the current values fails in the middle of the batch.
  ASSERT_TRUE(pool_.execute("DROP TABLE tag_current").ok());
  const auto m = model("Err", {"T1", "T2"}, "INTERVAL", "0");
  core::LogCapture capture;
  cycle({m}, {{"T1", 1.0}, {"T2", 2.0}});
  EXPECT_TRUE(capture.contains(std::string(kEngineLogPrefix) + kDbWriteErrorText)) << capture.text();
  EXPECT_EQ(day_rows(day_file("Err", "2024-05-01")).size(), 2u);
  // Even the month table is missing afterwards, so it is created in the same transaction as its
  // rows and rolled back with them.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tag_history_2024_05'"), 0);
}

TEST_F(HistorianTest, SamplesFollowTheOpenProject) {
  const auto m = model("Sw", {"T1"}, "INTERVAL", "0");
  cycle({m}, {{"T1", 1.0}});
  // The path is set before open_ok() so that the second pool opens the other project's file.
  core::db_path_set((home_.root() / "data" / "other" / "scada.db").string());
  database::Pool other = open_ok();
  shared_.swap(other);
  cycle({m}, {{"T1", 2.0}});
  // count() still asks the first project through pool_. Its single row shows that the second
  // sample went only to the database swapped in, although the collector is the same.
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_history_2024_05"), 1);
  auto rows = other.query("SELECT value FROM tag_history_2024_05");
  ASSERT_TRUE(rows.ok() && rows->size() == 1u);
  EXPECT_EQ(std::get<double>((*rows)[0][0]), 2.0);
}

TEST_F(HistorianTest, RetentionSweepsOnlyAfterMoreThanAnHour) {
  auto m = model("Old", {"T1"}, "INTERVAL", "900");
  m.retention_days = 1;
  // Opening a stream does not create folders, and no cycle has run yet that could have made this
  // one.
  std::filesystem::create_directories(logs_);
  const auto old_file = day_file("Old", "2024-04-01");
  std::ofstream(old_file) << "Time,TagID,TagName,Value\n";
  std::filesystem::last_write_time(old_file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(72));
  // File times come from the real clock. At the fixture's date in 2024 the file would lie in the
  // future and never count as old.
  wall_ = std::chrono::system_clock::now();
  // The fixture's sweep period is 3601 seconds. The cycles run at 0, 3600 and 3601 seconds, so
  // only the third one sweeps; the first does not sweep at once.
  cycle({m}, {{"T1", 1.0}}, std::string("{}"), std::chrono::seconds(3600));
  cycle({m}, {{"T1", 1.0}});
  EXPECT_TRUE(std::filesystem::exists(old_file));  // 3600 s elapsed: not yet
  cycle({m}, {{"T1", 1.0}});
  EXPECT_FALSE(std::filesystem::exists(old_file));
}

}  // namespace
}  // namespace tavrix::engines::historian
