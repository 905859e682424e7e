#include "devices/rest/restapi_sse_engine.h"

#include <gtest/gtest.h>

#include "core/db_path.h"
#include "core/logging.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "database/token_protect.h"
#include "devices/rest/rest_peer.h"
#include "testing/eventually.h"
#include "testing/temp_home.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using testing::eventually;

const json kSseHeaders = {{"Content-Type", "text/event-stream"}};

json held_stream(std::vector<json> chunks = {": hello\n"}) {
  return json{{"headers", kSseHeaders}, {"chunks", std::move(chunks)}, {"end", "hold"}};
}

class SseEngineTest : public ::testing::Test {
 protected:
  SseEngineTest() {
    pool_ = open_project("one");
    shared_.swap(pool_);
  }

  database::Pool open_project(const std::string& name) {
    core::db_path_set((home_.root() / name / "scada.db").string());
    auto pool = database::init_database();
    EXPECT_TRUE(pool) << (pool ? "" : pool.error());
    return *pool;
  }

  static void select_source(const database::Pool& pool, const json& config, const std::string& comm_type = "restapi") {
    ASSERT_TRUE(pool.execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('commType', ?)", {comm_type}));
    ASSERT_TRUE(pool.execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('restapiConfig', ?)", {config.dump()}));
  }

  static void add_tag(const database::Pool& pool, const std::string& id, std::optional<std::string> address) {
    database::Value a = address ? database::Value(*address) : database::Value(nullptr);
    ASSERT_TRUE(pool.execute("INSERT INTO tags (id, name, type, address) VALUES (?, ?, 'AI', ?)", {id, id, a}));
  }

  static std::optional<std::string> value_of(const database::Pool& pool, const std::string& id) {
    auto rows = pool.query("SELECT value FROM tags WHERE id = ?", {id});
    if (!rows || rows->empty()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&rows->front().front())) return *s;
    return std::nullopt;
  }

  void start(StandbyCheck standby = {}) {
    SseEngineOptions o;
    o.start_delay = 0ms;
    o.standby_wait = 20ms;
    o.unselected_wait = 20ms;
    o.interval_override = 50ms;
    engine_ = run_restapi_sse_engine(shared_, cache_, std::move(standby), o);
  }

  testing::TempHome home_;
  core::LogCapture capture_;
  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  std::unique_ptr<RestApiSseEngine> engine_;  // last: stopped first
};

TEST_F(SseEngineTest, BootstrapsAnEmptyTableThenUpdatesByAddress) {
  testing::RestSourcePeer peer(json{{"/api/tags", held_stream()}});
  auto sealed = database::protect_token("  secret-token ");
  ASSERT_TRUE(sealed);
  select_source(pool_, json::array({{{"endpointUrl", peer.base_url() + "//"}, {"token", *sealed}}}));
  start();
  ASSERT_TRUE(peer.wait_held("/api/tags"));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Starting..."));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Connecting to stream: " + peer.base_url() + "/api/tags..."));
  EXPECT_TRUE(eventually([&] { return capture_.contains("[RestAPI SSE Engine] Connected successfully. Streaming data..."); }));
  const auto request = peer.requests().at(0);
  EXPECT_EQ(request["headers"]["accept"], "text/event-stream");
  EXPECT_EQ(request["headers"]["authorization"], "secret-token");

  peer.push("/api/tags", "data: [{\"address\":\"ROOM_AI_1\",\"value\":20}]\n");
  ASSERT_TRUE(eventually([&] { return cache_.get("tag_ROOM_AI_1").has_value(); }));
  auto rows = pool_.query("SELECT id, name, type, address, scale, value, mobile_expose FROM tags");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0], (database::Row{std::string("tag_ROOM_AI_1"), std::string("tag_ROOM_AI_1"), std::string("AI"),
                                       std::string("ROOM_AI_1"), 1.0, std::string("20"), std::int64_t{0}}));
  EXPECT_TRUE(capture_.contains("Database tags table is empty. Auto-bootstrapping tags from SSE response..."));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Auto-bootstrapped 1 tags into SQLite database."));
  EXPECT_FALSE(capture_.contains("Updated"));

  peer.push("/api/tags", "data: {\"MAIN_PUMP\":1,\"ROOM_AI_1\":21}\n");
  ASSERT_TRUE(eventually([&] { return capture_.contains("[RestAPI SSE Engine] Updated 1/1 tags in real time from SSE"); }));
  EXPECT_EQ(value_of(pool_, "tag_ROOM_AI_1"), "21.0");
  EXPECT_EQ(cache_.get("tag_ROOM_AI_1"), 21.0);
}

TEST_F(SseEngineTest, ReadsLinesSplitAcrossChunksAndReconnectsAfterAClose) {
  add_tag(pool_, "A1", std::nullopt);      // matched by its id
  add_tag(pool_, "T2", std::string("A1"));  // matched by its address
  add_tag(pool_, "T3", std::string("온도"));
  add_tag(pool_, "T4", std::string("other"));
  // "온" is EC 98 A8: the chunk boundary falls inside it.
  const json first = {{"headers", kSseHeaders},
                      {"chunks", {"event: v\nid: 1\ndata: [{\"address\":\"A1\",\"val", "ue\":\"12.5\"}]\r",
                                  "\ndata: not json\n", {{"hex", "64617461 3a205b7b2261646472657373223a22ec98"}},
                                  {{"hex", "a8eb8f84222c2276616c7565223a337d5d0a"}}, "data: [{\"address\":\"A1\""}},
                      {"end", "close"}};
  testing::RestSourcePeer peer(json{{"/s", json::array({first, held_stream()})}});
  select_source(pool_, {{"endpointUrl", peer.base_url()}, {"param", "/s"}, {"interval", 2500}});
  start();
  ASSERT_TRUE(peer.wait_held("/s"));  // the second connection
  EXPECT_EQ(value_of(pool_, "A1"), "12.5");
  EXPECT_EQ(value_of(pool_, "T2"), "12.5");
  EXPECT_EQ(value_of(pool_, "T3"), "3.0");
  EXPECT_EQ(value_of(pool_, "T4"), std::nullopt);
  EXPECT_EQ(cache_.get("T3"), 3.0);
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Updated 2/4 tags in real time from SSE"));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Updated 1/4 tags in real time from SSE"));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] JSON parse failed: "));
  EXPECT_TRUE(capture_.contains(" for data: not json"));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Stream read error: "));
  // The reconnect waits the test's short interval; the line says the configured one.
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Stream disconnected. Reconnecting in 2s..."));
  EXPECT_TRUE(eventually([&] { return capture_.count("Connected successfully") == 2; }));
}

TEST_F(SseEngineTest, ErrorStatusesAndRefusedConnectionsAreRetried) {
  const json unavailable = {{"status", 503}, {"chunks", {"busy"}}};
  testing::RestSourcePeer peer(json{{"/api/tags", json::array({unavailable, held_stream()})}});
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closed_loopback_port());
  select_source(pool_, {{"endpointUrl", closed}});
  start();
  ASSERT_TRUE(eventually([&] { return capture_.count("Connection failed (" + closed + "/api/tags): ") >= 2; }));

  select_source(pool_, {{"endpointUrl", peer.base_url()}});
  ASSERT_TRUE(peer.wait_held("/api/tags"));
  EXPECT_TRUE(capture_.contains("[RestAPI SSE Engine] Server returned error status: 503 Service Unavailable"));
  EXPECT_EQ(peer.requests().size(), 2u);
}

TEST_F(SseEngineTest, StaysIdleWhileStandingByOrNotSelected) {
  testing::RestSourcePeer peer(json{{"/api/tags", held_stream()}});
  select_source(pool_, {{"endpointUrl", peer.base_url()}}, "tcp");
  std::atomic<bool> standby{true};
  std::atomic<int> standby_checks{0};
  start([&] {
    ++standby_checks;
    return standby.load();
  });
  ASSERT_TRUE(eventually([&] { return standby_checks >= 5; }));
  standby = false;
  const int checks = standby_checks;
  ASSERT_TRUE(eventually([&] { return standby_checks >= checks + 5; }));  // cycles go on, unselected
  EXPECT_TRUE(peer.requests().empty());
  EXPECT_FALSE(capture_.contains("Connecting to stream"));

  select_source(pool_, {{"endpointUrl", peer.base_url()}});
  ASSERT_TRUE(peer.wait_held("/api/tags"));
}

TEST_F(SseEngineTest, FollowsTheProjectSwitch) {
  testing::RestSourcePeer peer(json{{"/api/tags", held_stream()}});
  select_source(pool_, {{"endpointUrl", peer.base_url()}});
  add_tag(pool_, "T1", std::string("K"));
  start();
  ASSERT_TRUE(peer.wait_held("/api/tags"));
  peer.push("/api/tags", "data: {\"K\":1}\n");
  ASSERT_TRUE(eventually([&] { return value_of(pool_, "T1") == "1.0"; }));

  const database::Pool other = open_project("two");
  add_tag(other, "T1", std::string("K"));
  shared_.swap(other);
  peer.push("/api/tags", "data: {\"K\":2}\n");
  ASSERT_TRUE(eventually([&] { return value_of(other, "T1") == "2.0"; }));
  EXPECT_EQ(value_of(pool_, "T1"), "1.0");
}

}  // namespace
}  // namespace tavrix::devices::rest
