#include "server/accounts/login_routes.h"

#include <gtest/gtest.h>

#include "core/db_path.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <set>

#include "database/audit_log.h"
#include "http/server.h"
#include "server/accounts/accounts.h"
#include "server/accounts_fixture.h"
#include "server/ws_peer.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;
using testing::Peer;

class LoginRoutes : public testing::AccountsTest {
 protected:
  void SetUp() override {
    add_user("op1", "op-pass", {{"monitoring", true}, {"control", true}, {"admin", false}});
    // An older database: the password in plain text.
    ASSERT_TRUE(db_.execute("INSERT INTO users (username, password_hash, role) VALUES ('old', 'plain-pw', '{}')").ok());
    start_servers();
  }
};

TEST_F(LoginRoutes, AnswersTheTableOfCredentials) {
  struct Case {
    const char* body;
    const char* content_type;  // nullptr: none
    int status;
    const char* message;
    const char* role;
  };
  const Case cases[] = {
      {R"({"userId":"admin","password":"initial-admin-pw"})", "application/json", 200, kLoggedInText, "admin"},
      {R"({"user_id":"op1","password":"op-pass","clientId":"c1"})", "application/json", 200, kLoggedInText, "user"},
      {R"({"userId":"old","password":"plain-pw"})", "application/json", 200, kLoggedInText, "user"},
      {R"({"userId":"op1","password":"op-pass"})", "text/plain", 200, kLoggedInText, "user"},
      {R"({"userId":"op1","password":"op-pass"})", nullptr, 200, kLoggedInText, "user"},
      {R"({"userId":"op1","password":"wrong"})", "application/json", 401, kInvalidCredentialsText, nullptr},
      {R"({"userId":"OP1","password":"op-pass"})", "application/json", 401, kInvalidCredentialsText, nullptr},
      {R"({"userId":"nobody","password":"op-pass"})", "application/json", 401, kInvalidCredentialsText, nullptr},
      {R"({"userId":"admin"})", "application/json", 400, kMissingCredentialsText, nullptr},
      {R"({"userId":"","password":"x"})", "application/json", 400, kMissingCredentialsText, nullptr},
      {R"({"userId":"admin","password":7})", "application/json", 400, kMissingCredentialsText, nullptr},
      {"", "application/json", 400, kMissingCredentialsText, nullptr},
      {"not json", "application/json", 400, kMissingCredentialsText, nullptr},
      {R"(["admin"])", "application/json", 400, kMissingCredentialsText, nullptr},
  };
  for (const auto& c : cases) {
    for (const auto port : {loopback_, web_}) {
      tavrix::testing::HttpRequest r;
      r.method = "POST";
      r.path = "/api/login";
      r.body = c.body;
      if (c.content_type != nullptr) r.headers.emplace_back("Content-Type", c.content_type);
      const auto reply = tavrix::testing::http_request(port, r);
      ASSERT_EQ(reply.status, c.status) << c.body << " " << reply.body;
      const auto json = reply.json();
      EXPECT_EQ(json["message"], c.message) << c.body;
      if (c.status != 200) {
        EXPECT_EQ(json["status"], "error");
        EXPECT_FALSE(json.contains("token"));
        continue;
      }
      EXPECT_EQ(json["status"], "success");
      EXPECT_EQ(json["project_name"], kLoginProjectName);
      EXPECT_EQ(json["user"]["role"], c.role);
      EXPECT_GE(json["token"].get<std::string>().size(), 43u);  // 256 bits in base64url
    }
  }
  // The plain-text password was replaced by its hash and still logs in.
  auto stored = db_.query("SELECT password_hash FROM users WHERE username = 'old'");
  ASSERT_TRUE(stored.ok());
  EXPECT_TRUE(std::get<std::string>(stored->front()[0]).starts_with("$argon2id$"));
  EXPECT_FALSE(login(web_, "old", "plain-pw").empty());
}

TEST_F(LoginRoutes, TwoLoginsGiveTwoSessionsAndATokenLogsTheSameUserInAgain) {
  const std::string first = login(web_, "op1", "op-pass");
  const std::string second = login(web_, "op1", "op-pass");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);

  // Another user's token does not do.
  const std::string admin = login(web_, "admin", kAdminPassword);
  EXPECT_EQ(call(web_, "POST", "/api/login", nlohmann::json{{"userId", "op1"}, {"token", admin}}.dump()).status, 401);

  const auto again = call(web_, "POST", "/api/login", nlohmann::json{{"userId", "op1"}, {"token", first}}.dump());
  ASSERT_EQ(again.status, 200) << again.body;
  const std::string renewed = again.json()["token"];
  EXPECT_NE(renewed, first);
  // The token handed in is used up; the new one works.
  EXPECT_EQ(call(web_, "POST", "/api/heartbeat/session", "", bearer(first)).status, 401);
  EXPECT_EQ(call(web_, "POST", "/api/heartbeat/session", "", bearer(renewed)).json()["status"], "success");

  // A session of another project does not log the same name in here.
  const auto open_project = core::db_path_get();
  core::db_path_set("/elsewhere/other-project/scada.db");
  const std::string other = login(web_, "op1", "op-pass");
  ASSERT_FALSE(other.empty());
  if (open_project) core::db_path_set(*open_project); else core::db_path_clear();
  EXPECT_EQ(call(web_, "POST", "/api/login", nlohmann::json{{"userId", "op1"}, {"token", other}}.dump()).status, 401);
}

TEST_F(LoginRoutes, LogoutEndsTheSessionAndBothAreInTheAccessLog) {
  const std::string token = login(web_, "op1", "op-pass");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(call(web_, "POST", "/api/heartbeat/session", R"({"userId":"op1"})", bearer(token)).body,
            R"({"status":"success"})");
  EXPECT_EQ(call(web_, "POST", "/api/logout", R"({"userId":"op1","clientId":"c9"})", bearer(token)).body,
            R"({"status":"success"})");
  const auto after = call(web_, "POST", "/api/heartbeat/session", "", bearer(token));
  EXPECT_EQ(after.status, 401);
  EXPECT_EQ(call(web_, "GET", "/api/bems/dashboard", "", bearer(token)).status, 401);  // any monitoring read
  // On the loopback API a stale token is refused too; without one the heartbeat is an acknowledgement.
  EXPECT_EQ(call(loopback_, "POST", "/api/heartbeat/session", "", bearer(token)).status, 401);
  EXPECT_EQ(call(loopback_, "POST", "/api/heartbeat/session", "not json").status, 200);
  // The desktop window names its user on the loopback API.
  EXPECT_EQ(call(loopback_, "POST", "/api/logout", "", {{"X-User-Id", "desk"}}).status, 200);

  const auto logs = call(loopback_, "GET", "/api/access-logs").json()["logs"];
  ASSERT_EQ(logs.size(), 3u) << logs.dump();
  std::multiset<std::string> seen;
  for (const auto& entry : logs) seen.insert(entry["user_id"].get<std::string>() + " " + entry["action"].get<std::string>());
  EXPECT_EQ(seen, (std::multiset<std::string>{"op1 LOGIN", "op1 LOGOUT", "desk LOGOUT"}));
}

TEST_F(LoginRoutes, RepeatedFailuresLockTheUserOfThatAddress) {
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(call(web_, "POST", "/api/login", R"({"userId":"op1","password":"guess"})").status, 401);
  }
  const auto locked = call(web_, "POST", "/api/login", R"({"userId":"op1","password":"op-pass"})");
  EXPECT_EQ(locked.status, 401);
  EXPECT_EQ(locked.json()["message"], kAccountLockedText);
  // Other accounts are not locked with it.
  EXPECT_FALSE(login(web_, "admin", kAdminPassword).empty());
}

// Feeds opened with a web session, on sessions whose idle clock the test moves on.
class SessionFeeds : public testing::AccountsTest {
 protected:
  ~SessionFeeds() override { servers_.reset(); }  // their guard reads idle_minutes_
  void SetUp() override {
    accounts_options_.sessions.idle_expiry = std::chrono::minutes(30);
    accounts_options_.sessions.clock = [this] {
      return std::chrono::steady_clock::now() + std::chrono::minutes(idle_minutes_.load());
    };
    feed_options_.period = std::chrono::milliseconds(100);
    add_user("op1", "op-pass", {{"monitoring", true}});
    start_servers();
  }
  std::atomic<int> idle_minutes_{0};
};

TEST_F(SessionFeeds, EndingASessionClosesItsFeeds) {
  constexpr auto kTicks = std::chrono::milliseconds(250);
  struct Case {
    const char* name;
    std::function<void(const std::string& token, Peer& feed)> end;
  };
  const Case cases[] = {
      {"logout", [&](const std::string& token, Peer&) { call(web_, "POST", "/api/logout", "", bearer(token)); }},
      {"idle time",
       [&](const std::string&, Peer& feed) {
         // The feed's messages are no use of the session: it still runs out.
         idle_minutes_ += 20;
         ASSERT_TRUE(feed.message_after(std::chrono::steady_clock::now(), kTicks));
         idle_minutes_ += 20;
       }},
      {"project switch",
       [&](const std::string&, Peer&) { core::db_path_set("/elsewhere/other-project/scada.db"); }},
  };
  const auto project = core::db_path_get().value_or("");
  for (const auto& c : cases) {
    const std::string token = login(web_, "op1", "op-pass");
    ASSERT_FALSE(token.empty()) << c.name;
    Peer feed(web_, 100000, "Bearer " + token);
    ASSERT_EQ(feed.line(), "open") << c.name;
    feed.message();
    c.end(token, feed);
    EXPECT_TRUE(feed.closed_within(50)) << c.name;
    core::db_path_set(project);
    EXPECT_EQ(call(web_, "POST", "/api/heartbeat/session", "", bearer(token)).status, 401) << c.name;
    idle_minutes_ = 0;
  }
}

TEST_F(SessionFeeds, AFeedOutlivesTheEndOfAnotherSession) {
  const std::string token = login(web_, "op1", "op-pass");
  const std::string other = login(web_, "op1", "op-pass");
  Peer ending(web_, 100000, "Bearer " + token);
  Peer going_on(web_, 100000, "Bearer " + other);
  ASSERT_EQ(ending.line(), "open");
  ASSERT_EQ(going_on.line(), "open");
  const auto logout = std::chrono::steady_clock::now();
  call(web_, "POST", "/api/logout", "", bearer(token));
  ASSERT_TRUE(ending.closed_within(50));
  EXPECT_TRUE(going_on.message_after(logout, std::chrono::milliseconds(300)));
}

// Logins held inside the password check fill the hashing lane; a session's read still runs.
TEST_F(LoginRoutes, ReadsAreServedWhileLoginsWaitForTheirHashes) {
  std::mutex mutex;
  std::condition_variable changed;
  bool hold = false;
  int held = 0;
  AccountsOptions options;
  options.password_checks.max_concurrent_hashes = 16;
  options.password_checks.verify_password = [&](std::string_view stored, std::string_view password) {
    {
      std::unique_lock lock(mutex);
      ++held;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return !hold; });
      --held;
    }
    return core::verify_password(stored, password);
  };
  http::Router router;
  register_account_routes(router, pool_, options);
  http::ServerOptions served;
  served.port = 0;
  served.server_type = http::ServerType::kWeb;
  served.worker_threads = 1;
  served.hashing_threads = 2;
  http::Server web(served, std::make_shared<const http::Router>(std::move(router)));
  ASSERT_TRUE(web.start().ok());
  const std::string admin = login(web.port(), "admin", kAdminPassword);
  ASSERT_FALSE(admin.empty());

  {
    std::lock_guard lock(mutex);
    hold = true;
  }
  std::vector<std::future<tavrix::testing::HttpReply>> logins;
  for (int i = 0; i < 6; ++i) {
    logins.push_back(std::async(std::launch::async, [&web] {
      return call(web.port(), "POST", "/api/login", R"({"userId":"op1","password":"wrong"})");
    }));
  }
  bool lane_full = false;
  {
    std::unique_lock lock(mutex);
    lane_full = changed.wait_for(lock, std::chrono::seconds(10), [&] { return held == 2; });
  }
  EXPECT_TRUE(lane_full) << "two logins hash at once";
  auto read = std::async(std::launch::async, [&] { return call(web.port(), "GET", "/api/access-logs", "", bearer(admin)); });
  const bool served_in_time = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  {
    std::lock_guard lock(mutex);
    hold = false;
  }
  changed.notify_all();
  EXPECT_TRUE(served_in_time) << "the read waited behind the logins";
  EXPECT_EQ(read.get().json()["status"], "success");
  for (auto& failed : logins) EXPECT_EQ(failed.get().status, 401);
}

TEST(PasswordChecks, LockRunsOutAndSuccessClearsTheCount) {
  auto now = std::chrono::steady_clock::time_point{};
  PasswordCheckOptions o;
  o.max_failures = 3;
  o.lockout = std::chrono::minutes(15);
  o.clock = [&] { return now; };
  PasswordChecks checks(o);
  checks.record_failure("k");
  checks.record_failure("k");
  checks.record_success("k");
  checks.record_failure("k");
  checks.record_failure("k");
  EXPECT_FALSE(checks.locked("k"));
  checks.record_failure("k");
  EXPECT_TRUE(checks.locked("k"));
  EXPECT_FALSE(checks.locked("other"));
  now += std::chrono::minutes(15);
  EXPECT_FALSE(checks.locked("k"));
  // An unknown user is a mismatch whatever the password.
  EXPECT_EQ(checks.verify(std::nullopt, ""), core::PasswordCheck::kMismatch);
}

TEST(SessionStore, IdleSessionsEndAndUseKeepsThemAlive) {
  auto now = std::chrono::steady_clock::time_point{};
  SessionOptions o;
  o.idle_expiry = std::chrono::minutes(30);
  o.max_sessions = 2;
  o.clock = [&] { return now; };
  SessionStore store(o);
  const std::string a = store.open({"a", {}, "p"});
  now += std::chrono::minutes(29);
  ASSERT_TRUE(store.touch(a));
  now += std::chrono::minutes(29);
  EXPECT_EQ(store.touch(a)->user, "a");
  now += std::chrono::minutes(30);
  EXPECT_FALSE(store.touch(a));

  // Past the cap the least recently used session goes.
  const std::string b = store.open({"b", {}, "p"});
  now += std::chrono::seconds(1);
  const std::string c = store.open({"c", {}, "p"});
  now += std::chrono::seconds(1);
  ASSERT_TRUE(store.touch(b));
  store.open({"d", {}, "p"});
  EXPECT_TRUE(store.touch(b));
  EXPECT_FALSE(store.touch(c));
  EXPECT_EQ(bearer_token("bEaReR xyz"), "xyz");
  EXPECT_EQ(bearer_token("Basic xyz"), std::nullopt);
}

}  // namespace
}  // namespace tavrix::server::accounts
