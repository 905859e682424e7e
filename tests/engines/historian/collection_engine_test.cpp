// The historian engine on its own thread, against a real HTTP tag list on an ephemeral port.
#include <gtest/gtest.h>

#include <atomic>

#include <nlohmann/json.hpp>

#include "core/tag_cache.h"
#include "database/connection.h"
#include "engines/historian/collection_engine.h"
#include "engines/historian/historian_fixture.h"
#include "engines/historian/history_rules.h"
#include "http/router.h"
#include "http/server.h"
#include "testing/eventually.h"

namespace tavrix::engines::historian {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using tavrix::testing::eventually;

// The engine works on the database and log folder of HistorianTest and fetches its tags from
// server_. Since it writes while the test runs, the tests poll with eventually() instead of
// counting cycles.
class CollectionEngineTest : public testing::HistorianTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it opens pool_ and sets logs_, and store_models() below needs
    // both.
    HistorianTest::SetUp();
    auto router = std::make_shared<http::Router>();
    router->get("/api/tags", [this](http::Request&) {
      ++tag_requests_;
      return http::Response::json(json{{"AI", {{"T1", {{"name", "Inlet"}, {"value", "12.5"}, {"scale", 2}}}}}});
    });
    http::ServerOptions options;
    // Port 0 lets the system pick a free port. options() asks the server for the real one, so the
    // server has to be started before.
    options.port = 0;
    server_ = std::make_unique<http::Server>(options, router);
    ASSERT_TRUE(server_->start().ok());
    // One tag is written with its group and one without. Interval "0" makes the model due in every
    // cycle.
    store_models(R"([{"name":"Live","tags":["AI:T1","T2"],"interval":"0","savePath":")" + logs_.string() + R"("}])");
  }

  void store_models(const std::string& text) {
    ASSERT_TRUE(pool_.execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('historyModels', ?)", {text}).ok());
  }

  CollectionEngineOptions options() {
    CollectionEngineOptions o;
    o.base_url = "http://127.0.0.1:" + std::to_string(server_->port());
    // A short period lets several cycles pass within a test's waiting time.
    o.period = 20ms;
    o.default_dir = logs_;
    return o;
  }

  // Every row of today's file (the engine runs on the real clock).
  std::vector<std::string> rows() {
    std::vector<std::string> all;
    // With the error code a folder that does not exist yet gives an empty list instead of an
    // exception; the tests ask before the first file is written.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(logs_, ec)) {
      if (is_day_file_of(entry.path().filename().string(), "Live"))
        for (auto& r : testing::day_rows(entry.path())) all.push_back(r);
    }
    return all;
  }

  core::TagCache cache_;
  // Atomic because the route's handler counts while the test thread reads.
  std::atomic<int> tag_requests_{0};
  std::unique_ptr<http::Server> server_;
};

TEST_F(CollectionEngineTest, RecordsFromTheTagListIntoFilesAndTables) {
  // T2 is missing from the served list, so its value has to come from the cache and its key serves
  // as its name. T1 is 12.5 times its scale 2, hence 25.
  cache_.insert("T2", 7.0);
  auto engine = start_collection_engine(shared_, cache_, {}, options());
  // Each cycle adds a row for T1 and one for T2, so four rows take two cycles.
  ASSERT_TRUE(eventually([&] { return rows().size() >= 4; }));
  // The engine is ended before the final read, so that no row arrives between the checks.
  engine.reset();
  const auto all = rows();
  EXPECT_NE(all[0].find(",T1,Inlet,25"), std::string::npos) << all[0];
  EXPECT_NE(all[1].find(",T2,T2,7"), std::string::npos) << all[1];
  EXPECT_GE(count("SELECT COUNT(*) FROM tag_current"), 2);
}

TEST_F(CollectionEngineTest, WithTheLoopbackDownValuesComeFromTheCache) {
  // The port is kept from before the stop, so the engine is pointed at an address where nothing
  // answers any more.
  const std::uint16_t port = server_->port();
  server_->stop();
  cache_.insert("T1", 3.0);
  auto o = options();
  o.base_url = "http://127.0.0.1:" + std::to_string(port);
  auto engine = start_collection_engine(shared_, cache_, {}, o);
  ASSERT_TRUE(eventually([&] { return rows().size() >= 1; }));
  engine.reset();
  // The cached 3 is recorded as it is, under the key: the scale and the name "Inlet" are known
  // only from the list.
  EXPECT_NE(rows()[0].find(",T1,T1,3"), std::string::npos) << rows()[0];
}

TEST_F(CollectionEngineTest, StandingByReadsAndRecordsNothing) {
  std::atomic<bool> standby{true};
  std::atomic<int> checks{0};
  auto engine = start_collection_engine(shared_, cache_, [&] { ++checks; return standby.load(); }, options());
  // Five checks prove that the engine has been running, so the zero requests and missing rows
  // below are not just a late start.
  ASSERT_TRUE(eventually([&] { return checks >= 5; }));
  EXPECT_EQ(tag_requests_, 0);
  EXPECT_TRUE(rows().empty());
  // The same engine starts to record once the check answers false; it needs no restart.
  standby = false;
  EXPECT_TRUE(eventually([&] { return !rows().empty(); }));
}

}  // namespace
}  // namespace tavrix::engines::historian
