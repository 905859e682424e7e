// A project database in a fresh HOME, the SQLite history store on it, a folder for day files and
// a clock the test moves by hand.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "engines/historian/collector.h"
#include "engines/historian/sqlite_history_store.h"
#include "testing/file_text.h"

namespace tavrix::engines::historian::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

using tavrix::testing::file_text;

// The wall-clock instant of a local date and time.
inline std::chrono::system_clock::time_point local_time(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The records of a day file after its header.
inline std::vector<std::string> day_rows(const std::filesystem::path& p) {
  std::vector<std::string> rows;
  std::istringstream in(file_text(p));
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header) {
      EXPECT_EQ(line, "Time,TagID,TagName,Value") << p;
      header = false;
      continue;
    }
    rows.push_back(line);
  }
  return rows;
}

class HistorianTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    pool_ = open_ok();
    shared_.swap(pool_);
    logs_ = home_.root() / "logs";
    HistorianClock clock;
    clock.monotonic = [this] { return mono_; };
    clock.wall = [this] { return wall_; };
    collector_ = std::make_unique<Collector>(store_, CollectorOptions{logs_, std::chrono::seconds(3601)}, clock);
  }

  static database::records::HistoryModel model(std::string name, std::vector<std::string> tags,
                                               std::optional<std::string> method = std::nullopt,
                                               std::optional<std::string> interval = std::nullopt) {
    database::records::HistoryModel m;
    m.name = std::move(name);
    m.tags = std::move(tags);
    m.method = std::move(method);
    m.interval = std::move(interval);
    return m;
  }

  // One cycle, then both clocks move on by `step`.
  void cycle(const std::vector<database::records::HistoryModel>& models, const core::TagCache::Map& cache,
             const std::optional<std::string>& reply = std::string("{}"),
             std::chrono::seconds step = std::chrono::seconds(1)) {
    collector_->run_cycle(models, reply, cache);
    wall_ += step;
    mono_ += step;
  }

  std::int64_t count(const std::string& sql) {
    auto rows = pool_.query(sql);
    EXPECT_TRUE(rows.ok()) << sql << ": " << (rows.ok() ? "" : rows.error());
    return rows.ok() ? std::get<std::int64_t>(rows->front().front()) : -1;
  }

  std::filesystem::path day_file(const std::string& name, const std::string& date) {
    return logs_ / (name + "_" + date + ".csv");
  }

  database::Pool pool_;
  database::SwappableDbPool shared_;
  SqliteHistoryStore store_{shared_};
  std::filesystem::path logs_;
  std::chrono::system_clock::time_point wall_ = local_time(2024, 5, 1, 13, 5, 9);
  std::chrono::steady_clock::time_point mono_ = std::chrono::steady_clock::time_point(std::chrono::hours(1000));
  std::unique_ptr<Collector> collector_;
};

}  // namespace tavrix::engines::historian::testing
