// The historian with 10,000 tags in one INTERVAL model sampled every second: samples written per
// second through a whole cycle (tag list walk, day CSV file, monthly table and tag_current in one
// transaction), beside a bare SQLite loop inserting the same rows into the same layout.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "core/tag_cache.h"
#include "core/time_text.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "engines/historian/collector.h"
#include "engines/historian/sqlite_history_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tavrix;
using namespace tavrix::engines::historian;

constexpr int kTags = 10000;
constexpr int kCycles = 20;
constexpr const char* kTagCurrentTable =
    "CREATE TABLE IF NOT EXISTS tag_current (tag_id VARCHAR PRIMARY KEY, value FLOAT, quality INTEGER DEFAULT 192, "
    "timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)";

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string tag_id(int i) { return "T" + std::to_string(i); }

// The same statements the store runs, straight on sqlite3 with two prepared statements.
double bare_sqlite(const fs::path& db_path, const std::vector<std::string>& times) {
  sqlite3* db = nullptr;
  sqlite3_open(db_path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  sqlite3_exec(db, kTagCurrentTable, nullptr, nullptr, nullptr);
  const std::string table = "tag_history_2024_05";
  sqlite3_exec(db, create_month_table_sql(table).c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, create_month_index_sql(table).c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* row = nullptr;
  sqlite3_stmt* current = nullptr;
  sqlite3_prepare_v2(db, insert_month_row_sql(table).c_str(), -1, &row, nullptr);
  sqlite3_prepare_v2(db, kUpsertTagCurrentSql, -1, &current, nullptr);
  std::vector<std::string> ids;
  for (int i = 0; i < kTags; ++i) ids.push_back(tag_id(i));
  const auto start = Clock::now();
  for (const auto& time : times) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kTags; ++i) {
      const double value = i * 0.5;
      sqlite3_bind_text(row, 1, time.data(), static_cast<int>(time.size()), SQLITE_STATIC);
      sqlite3_bind_text(row, 2, ids[i].data(), static_cast<int>(ids[i].size()), SQLITE_STATIC);
      sqlite3_bind_double(row, 3, value);
      sqlite3_bind_int(row, 4, 192);
      sqlite3_step(row);
      sqlite3_reset(row);
      sqlite3_bind_text(current, 1, ids[i].data(), static_cast<int>(ids[i].size()), SQLITE_STATIC);
      sqlite3_bind_double(current, 2, value);
      sqlite3_bind_int(current, 3, 192);
      sqlite3_bind_text(current, 4, time.data(), static_cast<int>(time.size()), SQLITE_STATIC);
      sqlite3_step(current);
      sqlite3_reset(current);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  const double elapsed = seconds_since(start);
  sqlite3_finalize(row);
  sqlite3_finalize(current);
  sqlite3_close(db);
  return elapsed;
}

}  // namespace

int main() {
  const fs::path root = tavrix::bench::make_run_folder();
  if (root.empty()) return 1;

  auto pool = database::Pool::create((root / "scada.db").string()).value();
  pool.execute(kTagCurrentTable).value();
  database::SwappableDbPool shared(pool);
  SqliteHistoryStore store(shared);

  // The tag list as GET /api/tags answers it, and the model recording every tag.
  nlohmann::json listing = nlohmann::json::object();
  database::records::HistoryModel model;
  model.name = "Bench";
  model.interval = "1";
  model.save_path = (root / "logs").string();
  core::TagCache::Map cache;
  for (int i = 0; i < kTags; ++i) {
    const std::string id = tag_id(i);
    listing["AI"][id] = {{"id", id}, {"name", "Tag " + std::to_string(i)}, {"type", "AI"}, {"scale", 1.0},
                         {"value", std::to_string(i * 0.5)}, {"read_expr", nullptr}, {"alias", nullptr}};
    cache[id] = i * 0.5;
    model.tags.push_back("AI:" + id);
  }
  const std::string reply = listing.dump();

  // Each cycle one second later, so the model is due every time; all in May 2024.
  auto wall = std::chrono::system_clock::from_time_t(1714561200);  // 2024-05-01, mid-day in most zones
  auto mono = Clock::time_point(std::chrono::hours(1));
  HistorianClock clock;
  clock.wall = [&] { return wall; };
  clock.monotonic = [&] { return mono; };
  Collector collector(store, CollectorOptions{root / "logs", std::chrono::seconds(3601)}, clock);
  std::vector<std::string> times;
  collector.run_cycle({model}, reply, cache);  // warm-up: creates the month table and the file
  wall += std::chrono::seconds(1);
  mono += std::chrono::seconds(1);
  const auto start = Clock::now();
  for (int c = 0; c < kCycles; ++c) {
    times.push_back(core::local_time_text(wall + std::chrono::hours(24 * 40)));  // the baseline's own times
    collector.run_cycle({model}, reply, cache);
    wall += std::chrono::seconds(1);
    mono += std::chrono::seconds(1);
  }
  const double historian = seconds_since(start);
  const double bare = bare_sqlite(root / "bare.db", times);

  const double samples = static_cast<double>(kTags) * kCycles;
  std::printf("historian, %d tags, one INTERVAL model at 1 s: %.0f samples/s (%.1f ms/cycle); "
              "bare SQLite inserts, same layout: %.0f samples/s (%.1f ms/cycle); ratio %.2f\n",
              kTags, samples / historian, historian * 1000 / kCycles, samples / bare, bare * 1000 / kCycles,
              bare / historian);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
