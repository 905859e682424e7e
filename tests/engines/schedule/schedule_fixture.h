// A project database in a fresh HOME, TagCache, a recording event sink and a local HTTP server
// standing in for POST /api/rtu-ingest, wired into the schedule pass.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "engines/schedule/schedule_pass.h"
#include "http/loopback_client.h"
#include "http/router.h"
#include "http/server.h"
#include "testing/recording_sink.h"

namespace tavrix::engines::schedule::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

// The wall-clock instant of a local date and time.
inline std::chrono::system_clock::time_point local_time(int y, int mo, int d, int h, int mi, int s = 0) {
  // std::tm counts years from 1900 and months from 0, so 2024-03 is stored as 124 and 2.
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // With -1 mktime itself finds out whether summer time applies; a fixed 0 would shift summer
  // dates by an hour in zones that have it.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

using RecordingSink = tavrix::testing::RecordingSink;

// A grid of 7 x 48 cells, all false but the given (weekday, slot) cells.
inline std::string grid_json(std::initializer_list<std::pair<int, int>> on) {
  // Slot s starts s * 30 minutes after midnight, so 16 is 08:00. Weekdays must be 0 to 6, with 1
  // for Monday, and slots 0 to 47; the indices are not checked.
  std::vector<std::vector<bool>> grid(7, std::vector<bool>(48, false));
  for (auto [d, s] : on) grid[d][s] = true;
  return nlohmann::json(grid).dump();
}

// Tests fill tables through pool_, while the code under test reads through shared_. Passes run on
// the test's own thread; the ingest handler runs on the server's, which is why only ingested_ has
// a mutex.
class ScheduleTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    pool_ = open_ok();
    shared_.swap(pool_);
    auto router = std::make_shared<http::Router>();
    router->post("/api/rtu-ingest", [this](http::Request& request) {
      std::lock_guard lock(mutex_);
      ingested_.push_back(request.body);
      return http::Response::json(nlohmann::json{{"status", "success"}});
    });
    http::ServerOptions options;
    options.port = 0;
    server_ = std::make_unique<http::Server>(options, router);
    ASSERT_TRUE(server_->start().ok());
    // Created after the start, because the server was given port 0 and its real port is known only
    // once it listens.
    client_ = std::make_unique<http::LoopbackClient>("http://127.0.0.1:" + std::to_string(server_->port()),
                                                     std::chrono::seconds(1), std::chrono::seconds(2));
  }

  // The id serves as the name too. Without a comm_port the column holds SQL NULL, not an empty
  // text.
  void add_tag(const std::string& id, const std::string& type, const std::string& address,
               std::optional<std::string> comm_port = std::nullopt, const std::string& data_type = "Int16") {
    database::Value port = comm_port ? database::Value(*comm_port) : database::Value(nullptr);
    ASSERT_TRUE(pool_.execute("INSERT INTO tags (id, name, type, address, comm_port, data_type) VALUES (?, ?, ?, ?, ?, ?)",
                              {id, id, type, address, port, data_type})
                    .ok());
  }

  // A second call with the same id replaces the row.
  void add_schedule(const std::string& id, const std::string& data, bool enabled = true) {
    ASSERT_TRUE(pool_.execute("INSERT OR REPLACE INTO schedules (id, data, enabled) VALUES (?, ?, ?)",
                              {id, data, std::int64_t{enabled ? 1 : 0}})
                    .ok());
  }

  void set_config(const std::string& key, const std::string& value) {
    // Replacing lets a test change a setting between passes, for instance moving tcpConfig from a
    // closed port to a listening one.
    ASSERT_TRUE(pool_.execute("INSERT OR REPLACE INTO configs (key, value) VALUES (?, ?)", {key, value}).ok());
  }

  // One Modbus TCP port labelled PLC1 at slave 7.
  void tcp_port(std::uint16_t port, int slave = 7) {
    // This key selects the transport: "tcp" goes with tcpConfig, "rtu" with rtuConfig.
    set_config("ui_commType", "tcp");
    set_config("tcpConfig", R"([{"ip":"127.0.0.1","port":)" + std::to_string(port) + R"(,"slaveId":)" +
                                std::to_string(slave) + R"(,"port_label":"PLC1"}])");
  }

  // Holds plain pointers to fixture members, so the result must not outlive the test. Call it
  // after SetUp, since client_ is null before.
  SchedulePassDeps deps() {
    SchedulePassDeps d;
    d.pool = &shared_;
    d.tag_cache = &cache_;
    d.events = &sink_;
    d.loopback = client_.get();
    d.modbus.writes = &writes_;
    d.modbus.connector = &connector_;
    return d;
  }

  // reports_ lives as long as the test, not the pass. It carries what was already reported from
  // one pass to the next; a fresh one each time would lose that.
  void pass(std::chrono::system_clock::time_point now) { run_schedule_pass(deps(), local_moment(now), reports_); }

  std::vector<std::string> ingested() const {
    // Returns a copy made under the lock, so a test can compare it while the server still takes
    // requests.
    std::lock_guard lock(mutex_);
    return ingested_;
  }

  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  RecordingSink sink_;
  devices::modbus::PendingWriteList writes_;
  devices::modbus::LibmodbusConnector connector_;
  WriteReports reports_;
  std::unique_ptr<http::Server> server_;
  std::unique_ptr<http::LoopbackClient> client_;
  mutable std::mutex mutex_;
  std::vector<std::string> ingested_;
};

// Monday 2024-03-04.
inline std::chrono::system_clock::time_point monday(int h, int mi, int s = 0) { return local_time(2024, 3, 4, h, mi, s); }

}  // namespace tavrix::engines::schedule::testing
