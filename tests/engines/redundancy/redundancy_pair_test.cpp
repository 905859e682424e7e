// Two nodes on loopback, each its own router and HTTP server: the standby polls its peer and
// takes over when the peer stops answering; peers that answer badly count as down; the
// historian idles while the node stands by.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <fmt/format.h>

#include "core/logging.h"
#include "core/tag_cache.h"
#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "engines/historian/collection_engine.h"
#include "engines/redundancy/heartbeat.h"
#include "engines/redundancy/redundancy_monitor.h"
#include "engines/redundancy/redundancy_routes.h"
#include "engines/redundancy/redundancy_state.h"
#include "http/router.h"
#include "http/server.h"
#include "testing/eventually.h"
#include "testing/http_client.h"
#include "testing/loopback_port.h"

namespace tavrix::engines::redundancy {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using tavrix::testing::eventually;

std::unique_ptr<http::Server> serve(std::shared_ptr<http::Router> router) {
  http::ServerOptions options;
  options.port = 0;
  auto server = std::make_unique<http::Server>(options, std::move(router));
  EXPECT_TRUE(server->start().ok());
  return server;
}

std::string base(const http::Server& server) { return "http://127.0.0.1:" + std::to_string(server.port()); }

// One node: its state, its routes on its own server. The heartbeats it answers are counted, so
// a test waits for its peer's polls instead of for a stretch of time.
struct Node {
  explicit Node(database::SwappableDbPool& pool) {
    auto routes = std::make_shared<http::Router>();
    register_redundancy_routes(*routes, pool, state);
    auto front = std::make_shared<http::Router>();
    front->get(kHeartbeatPath, [this, routes](http::Request& r) {
      ++heartbeats_answered;
      return routes->dispatch(r);
    });
    front->get(kStatusPath, [routes](http::Request& r) { return routes->dispatch(r); });
    front->post(kConfigPath, [routes](http::Request& r) { return routes->dispatch(r); });
    server = serve(front);
  }
  json get(const std::string& path) const { return tavrix::testing::http_get(server->port(), path).json(); }
  tavrix::testing::HttpReply post_config(const std::string& body) const {
    tavrix::testing::HttpRequest r;
    r.method = "POST";
    r.path = kConfigPath;
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = body;
    return tavrix::testing::http_request(server->port(), r);
  }
  RedundancyState state;
  std::atomic<int> heartbeats_answered{0};
  std::unique_ptr<http::Server> server;
};

class RedundancyPairTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    pool_ = open_ok();
    shared_.swap(pool_);
  }
  void store_config(const std::string& text) {
    ASSERT_TRUE(pool_.execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('redundancyConfig', ?)", {text}).ok());
  }
  static std::string standby_of(const std::string& peer, int threshold = 3) {
    return R"({"enabled":true,"role":"STANDBY","peer_url":")" + peer + R"(/","interval_sec":0,"fail_threshold":)" +
           std::to_string(threshold) + "}";
  }

  database::Pool pool_;
  database::SwappableDbPool shared_;
};

TEST_F(RedundancyPairTest, AFreshNodeIsSingleAndAnswersItsRoutes) {
  Node node(shared_);
  auto monitor = start_redundancy_monitor(shared_, node.state);
  EXPECT_EQ(node.get(kStatusPath), json({{"enabled", false},
                                         {"config_role", "SINGLE"},
                                         {"active_role", "SINGLE"},
                                         {"peer_url", ""},
                                         {"last_heartbeat_success", true},
                                         {"consecutive_failures", 0}}));
  EXPECT_EQ(node.get(kHeartbeatPath), json({{"status", "success"}, {"role", "SINGLE"}}));
}

TEST_F(RedundancyPairTest, TheStandbyTakesOverWhenItsPeerStops) {
  Node active(shared_);
  ASSERT_EQ(active.post_config(R"({"enabled":true,"role":"ACTIVE","peer_url":"","interval_sec":0,"fail_threshold":3})")
                .json()["status"],
            "success");
  store_config(standby_of(base(*active.server)));
  Node standby(shared_);
  core::LogCapture capture;
  // A starved machine may take seconds to answer a heartbeat; only the stopped peer may count as
  // down here, and it refuses at once.
  RedundancyMonitorOptions options;
  options.heartbeat_timeout = 30s;
  auto monitor = start_redundancy_monitor(shared_, standby.state, options);
  EXPECT_TRUE(standby.state.is_standby());  // loaded before the start function returned
  // While the peer answers, the standby stays one: as many answered heartbeats as the threshold.
  ASSERT_TRUE(eventually([&] { return active.heartbeats_answered.load() >= 3; }));
  EXPECT_EQ(standby.get(kStatusPath)["active_role"], "STANDBY");

  active.server->stop();
  ASSERT_TRUE(eventually([&] { return standby.get(kStatusPath)["active_role"] == "ACTIVE"; }, 30s));
  // The role turns before the cycle prints its lines; the joined monitor has printed them all.
  monitor.reset();
  // The count climbs to the threshold, then the node promotes itself.
  EXPECT_TRUE(capture.contains(fmt::format(kHeartbeatFailedText, 3, 3)));
  EXPECT_EQ(capture.count(kPromotingText), 1u);
  const json status = standby.get(kStatusPath);
  EXPECT_EQ(status["config_role"], "STANDBY");
  EXPECT_EQ(status["consecutive_failures"], 0);
  EXPECT_FALSE(standby.state.is_standby());
  // An active node polls no more: the monitor's further cycles only wait (the stopped peer would
  // refuse a heartbeat at once, and the failure would be printed).
  const std::size_t failures = capture.count("Peer heartbeat failed");
  for (int cycle = 0; cycle < 3; ++cycle) {
    EXPECT_EQ(run_monitor_cycle(standby.state, standby.state.generation(), options), options.idle_wait);
  }
  EXPECT_EQ(capture.count("Peer heartbeat failed"), failures);
}

TEST_F(RedundancyPairTest, ASavedConfigurationTakesEffectAtOnce) {
  Node node(shared_);
  RedundancyMonitorOptions options;
  options.idle_wait = std::chrono::minutes(10);  // only the save can wake it in time
  auto monitor = start_redundancy_monitor(shared_, node.state, options);
  const std::string down = "http://127.0.0.1:" + std::to_string(tavrix::testing::closed_loopback_port());
  const auto reply = node.post_config(standby_of(down, 1)).json();
  EXPECT_EQ(reply, json({{"status", "success"}, {"message", kConfigSavedText}}));
  EXPECT_EQ(text_of(pool_, "SELECT value FROM configs WHERE key = 'redundancyConfig'"),
            R"({"enabled":true,"role":"STANDBY","peer_url":")" + down + R"(/","interval_sec":0,"fail_threshold":1})");
  ASSERT_TRUE(eventually([&] { return node.state.snapshot().role == kRoleActive; }, 5s));
  // Saving again makes the promoted node a standby with a fresh record.
  node.post_config(standby_of(down, 100));
  const auto s = node.state.snapshot();
  EXPECT_EQ(s.role, kRoleStandby);
  EXPECT_EQ(s.config.fail_threshold, 100u);
}

TEST_F(RedundancyPairTest, ABadBodyOrAFailedStoreChangesNothing) {
  Node node(shared_);
  EXPECT_EQ(node.post_config(R"({"enabled":true,"role":"STANDBY","peer_url":"x","interval_sec":1})").status, 422);
  EXPECT_EQ(node.post_config(R"({"enabled":true,"role":"STANDBY","peer_url":"x","interval_sec":1.5,"fail_threshold":1})")
                .status,
            422);
  ASSERT_TRUE(pool_.execute("DROP TABLE configs").ok());
  const json reply = node.post_config(standby_of("http://127.0.0.1:1")).json();
  EXPECT_EQ(reply["status"], "error");
  EXPECT_EQ(reply["message"].get<std::string>().rfind(kConfigSaveFailedText, 0), 0u) << reply;
  EXPECT_EQ(node.state.snapshot().role, kRoleSingle);
  EXPECT_FALSE(node.state.is_standby());
}

TEST_F(RedundancyPairTest, AStoredConfigurationThatDoesNotDecodeGivesTheFallback) {
  store_config(R"({"enabled":true,"role":"STANDBY","peer_url":"x","interval_sec":-1,"fail_threshold":1})");
  EXPECT_EQ(load_redundancy_config(shared_), database::records::fallback_redundancy_config());
}

TEST(Heartbeat, OnlyATimely2xxCountsAsAlive) {
  auto router = std::make_shared<http::Router>();
  for (int status : {200, 204, 302, 404, 500}) {
    router->get("/s" + std::to_string(status) + kHeartbeatPath, [status](http::Request&) {
      http::Response r = http::Response::json(json{{"status", "success"}, {"role", "ACTIVE"}}, status);
      if (status == 302) r.headers.emplace_back("Location", "/s200/api/redundancy/heartbeat");
      return r;
    });
  }
  // The slow peer answers only after the heartbeat has given up on it, however late that is.
  std::promise<void> gave_up;
  std::shared_future<void> given_up = gave_up.get_future().share();
  router->get(std::string("/slow") + kHeartbeatPath, [given_up](http::Request&) {
    (void)given_up.wait_for(tavrix::testing::scaled(30s));
    return http::Response::json(json{{"status", "success"}});
  });
  router->get(std::string("/any") + kHeartbeatPath, [](http::Request&) { return http::Response::text(200, "whatever"); });
  auto server = serve(router);
  const std::string b = base(*server);
  struct Case {
    std::string peer;
    bool alive;
  };
  const Case cases[] = {
      {b + "/s200", true},  {b + "/s204", true},  {b + "/any//", true},
      {b + "/s302", false},  // a redirect is not followed
      {b + "/s404", false}, {b + "/s500", false},
      {"http://127.0.0.1:" + std::to_string(tavrix::testing::closed_loopback_port()), false},
      {"file:///etc", false}, {"not an address", false}, {"", false},
  };
  // Time-outs long enough for a starved peer to answer; only the slow peer is meant to miss one.
  for (const auto& c : cases) EXPECT_EQ(peer_alive(heartbeat_url(c.peer), 30s), c.alive) << c.peer;
  EXPECT_FALSE(peer_alive(heartbeat_url(b + "/slow"), 200ms));
  gave_up.set_value();
}

TEST_F(RedundancyPairTest, TheHistorianIdlesWhileTheNodeStandsBy) {
  std::atomic<int> tag_requests{0};
  auto router = std::make_shared<http::Router>();
  router->get("/api/tags", [&](http::Request&) {
    ++tag_requests;
    return http::Response::json(json::object());
  });
  auto api = serve(router);
  RedundancyState state;
  state.load(database::records::RedundancyConfig{true, kRoleStandby, "http://127.0.0.1:1", 2, 3});
  core::TagCache cache;
  historian::CollectionEngineOptions options;
  options.base_url = base(*api);
  options.period = 10ms;
  options.default_dir = home_.root() / "logs";
  // Every pass asks first whether the node stands by; a few passes that asked and fetched nothing.
  std::atomic<int> standby_checks{0};
  auto engine = historian::start_collection_engine(
      shared_, cache,
      [&] {
        ++standby_checks;
        return state.is_standby();
      },
      options);
  ASSERT_TRUE(eventually([&] { return standby_checks.load() >= 5; }));
  EXPECT_EQ(tag_requests.load(), 0);
  state.apply_saved(database::records::RedundancyConfig{true, kRoleActive, "", 2, 3});
  EXPECT_TRUE(eventually([&] { return tag_requests.load() > 0; }));
}

}  // namespace
}  // namespace tavrix::engines::redundancy
