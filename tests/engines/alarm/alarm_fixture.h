// What the engine tests share: a project database with the real schema in a fresh HOME behind
// a SwappableDbPool, a TagCache, and a sink that records every event.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "testing/recording_sink.h"
#include "testing/temp_home.h"

namespace tavrix::engines::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

using RecordingSink = tavrix::testing::RecordingSink;

// 2024-05-01 23:30:15 UTC plus `seconds` (08:30 the next morning in Seoul).
inline std::chrono::system_clock::time_point utc_at(double seconds = 0) {
  using namespace std::chrono;
  const auto base = sys_days(year(2024) / 5 / 1) + hours(23) + minutes(30) + std::chrono::seconds(15);
  return time_point_cast<system_clock::duration>(base + duration_cast<nanoseconds>(duration<double>(seconds)));
}

class EnginesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto vec = database::register_vec0();
    ASSERT_TRUE(vec.ok()) << vec.error();
    pool_ = open_pool("scada.db");
    shared_.swap(pool_);
  }

  database::Pool open_pool(const std::string& name) {
    auto pool = database::Pool::create((home_.root() / name).string());
    EXPECT_TRUE(pool.ok()) << (pool.ok() ? "" : pool.error());
    if (!pool) return {};
    auto schema = database::prepare_schema(*pool);
    EXPECT_TRUE(schema.ok()) << (schema.ok() ? "" : schema.error());
    return *pool;
  }

  void exec(const std::string& sql, const std::vector<database::Value>& params = {}) {
    exec_on(pool_, sql, params);
  }
  static void exec_on(const database::Pool& pool, const std::string& sql, const std::vector<database::Value>& params = {}) {
    auto done = pool.execute(sql, params);
    ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
  }
  std::int64_t count(const std::string& sql) { return count_on(pool_, sql); }
  static std::int64_t count_on(const database::Pool& pool, const std::string& sql) {
    auto rows = pool.query(sql);
    EXPECT_TRUE(rows.ok()) << sql << ": " << (rows.ok() ? "" : rows.error());
    if (!rows || rows->empty()) return -1;
    return std::get<std::int64_t>(rows->front().front());
  }
  void add_tag(const std::string& id, const std::string& name, std::optional<double> scale = 1.0,
               std::optional<std::string> read_expr = std::nullopt, bool ai_anomaly = false) {
    std::vector<database::Value> params{id, name, nullptr, nullptr, std::int64_t{ai_anomaly ? 1 : 0}};
    if (scale) params[2] = *scale;
    if (read_expr) params[3] = *read_expr;
    exec("INSERT INTO tags (id, name, type, scale, read_expr, ai_anomaly) VALUES (?, ?, 'AI', ?, ?, ?)", params);
  }
  tavrix::testing::TempHome home_;
  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  RecordingSink sink_;
};

}  // namespace tavrix::engines::testing
