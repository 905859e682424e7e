// The routes that write the project database, while another connection holds its write lock for
// a second: each waits for the lock within the busy time-out and then stores, also on a shared
// connection that an engine's lookup left in the middle of a SELECT.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>
#include <thread>

#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "devices/bacnet/engine.h"
#include "testing/application_api.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

using namespace std::chrono_literals;

// Another program's writer: takes the write lock, says so, keeps it for `hold`, commits.
class LockHolder {
 public:
  LockHolder(const std::string& file, std::chrono::milliseconds hold) {
    std::promise<void> taken;
    auto held = taken.get_future();
    thread_ = std::thread([file, hold, taken = std::move(taken)]() mutable {
      sqlite3* db = nullptr;
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_busy_timeout(db, 10000);
      sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE configs SET value = value WHERE key = 'commType';", nullptr, nullptr,
                   nullptr);
      taken.set_value();
      std::this_thread::sleep_for(hold);  // the lock held: the situation under test, not a wait
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close_v2(db);
    });
    held.wait();
  }
  ~LockHolder() { thread_.join(); }

 private:
  std::thread thread_;
};

TEST(WriteRoutesUnderAHeldLock, EveryWriteRouteWaitsForTheLockAndStores) {
  tavrix::testing::TempHome home;
  ASSERT_TRUE(database::register_vec0().ok());
  const std::string file = (home.root() / "scada.db").string();
  auto pool = database::Pool::create(file);
  ASSERT_TRUE(pool.ok()) << pool.error();
  ASSERT_TRUE(database::prepare_schema(*pool).ok());
  ASSERT_TRUE(pool->execute("INSERT INTO configs (key, value) VALUES ('commType', 'tcp')").ok());
  for (const char* id : {"T1", "T2", "T3"})
    ASSERT_TRUE(pool->execute("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AV', '0')",
                              {std::string(id), std::string(id)})
                    .ok());

  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  tavrix::testing::ApplicationApi api(cache, shared);
  ASSERT_TRUE(api.start().ok());
  // The BACnet engine's cycle looks up "commType" on a shared connection, as it does every few
  // seconds in the application whatever the protocol.
  devices::bacnet::BacnetEngineDeps bacnet;
  bacnet.pool = &shared;
  bacnet.tag_cache = &cache;
  EXPECT_EQ(devices::bacnet::run_bacnet_cycle(bacnet, {}).kind, devices::bacnet::CycleOutcome::Kind::kNotBacnet);

  struct Case {
    const char* method;
    const char* path;
    const char* body;
    const char* stored;  // a query that answers 1 once the route stored its change
  };
  const Case cases[] = {
      {"DELETE", "/api/tags/item/T1", "", "SELECT COUNT(*) = 0 FROM tags WHERE id = 'T1'"},
      {"PUT", "/api/tags/item/T2", R"({"name":"Pump"})", "SELECT COUNT(*) FROM tags WHERE id = 'T2' AND name = 'Pump'"},
      {"POST", "/api/tags", R"([{"id":"T4"}])", "SELECT COUNT(*) FROM tags WHERE id = 'T4'"},
      {"POST", "/api/rtu-ingest", R"({"tags":[{"key":"T3","type":"AV","value":"7.5"}]})",
       "SELECT COUNT(*) FROM tags WHERE id = 'T3' AND value = '7.5'"},
      {"POST", "/api/control", R"({"type":"AV","id":"T3","value":9})",
       "SELECT COUNT(*) FROM tags WHERE id = 'T3' AND CAST(value AS REAL) = 9"},
      {"POST", "/api/bems/settings", R"({"target_power":120})",
       "SELECT COUNT(*) FROM configs WHERE key = 'bems_target_power' AND value = '120'"},
      {"POST", "/api/configs", R"({"historyModels":"[]"})", "SELECT COUNT(*) FROM configs WHERE key = 'historyModels'"},
  };
  for (const Case& c : cases) {
    tavrix::testing::HttpReply reply;
    {
      LockHolder lock(file, 1000ms);
      tavrix::testing::HttpRequest request;
      request.method = c.method;
      request.path = c.path;
      request.body = c.body;
      if (*c.body != '\0') request.headers = {{"Content-Type", "application/json"}};
      reply = tavrix::testing::http_request(api.port(), request);
    }
    EXPECT_EQ(reply.status, 200) << c.method << " " << c.path;
    EXPECT_NE(reply.body.find(R"("status":"success")"), std::string::npos) << c.method << " " << c.path << ": " << reply.body;
    auto stored = pool->query(c.stored);
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(std::get<std::int64_t>(stored->front().front()), 1) << c.method << " " << c.path;
  }
}

}  // namespace
}  // namespace tavrix::app
