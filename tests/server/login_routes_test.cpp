/*
 * Drives login, logout and session heartbeats over HTTP, then tests the session store and the
 * failure locks directly with clocks moved by hand. Several tests send the same request to web_
 * and loopback_, because accounts and sessions are shared while the two servers treat a request
 * without a token differently. A token from login() goes back through bearer(), and the heartbeat
 * route shows whether its session lives or why it ended. Fixtures that change options do so before
 * start_servers(). Tests that hold a password check in a hook must let it go before they collect
 * their futures, or they wait out the hook's time limit.
 */
#include "server/accounts/login_routes.h"

#include <gtest/gtest.h>

#include "core/db_path.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <map>
#include <set>

#include "database/audit_log.h"
#include "http/server.h"
#include "server/accounts/accounts.h"
#include "server/accounts_fixture.h"
#include "server/ws_peer.h"
#include "testing/eventually.h"
#include "testing/time_scale.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;
using testing::Peer;

class LoginRoutes : public testing::AccountsTest {
 protected:
  // The accounts exist before the servers start. The row for 'old' goes in by SQL, so its column
  // holds the bare password, and its role is an empty JSON object, which is why the table of
  // logins expects the rights 000 for it.
  void SetUp() override {
    add_user("op1", "op-pass", {{"monitoring", true}, {"control", true}, {"admin", false}});
    add_user("viewer", "view-pass", {{"monitoring", true}, {"control", false}, {"admin", false}});
    // An older database: the password in plain text.
    ASSERT_TRUE(db_.execute("INSERT INTO users (username, password_hash, role) VALUES ('old', 'plain-pw', '{}')").ok());
    start_servers();
  }
};

// Fifteen bodies go to two ports, so 30 logins. Two of them are wrong guesses for op1, well short
// of the tenth failure that would lock the account and change the later answers.
TEST_F(LoginRoutes, AnswersTheTableOfCredentials) {
  struct Case {
    const char* body;
    const char* content_type;  // nullptr: none
    int status;
    const char* message;
    const char* role;
    const char* rights = "";  // of the reply's user: monitoring, control, admin as 0 and 1
  };
  const Case cases[] = {
      {R"({"userId":"admin","password":"initial-admin-pw"})", "application/json", 200, kLoggedInText, "admin", "111"},
      {R"({"user_id":"op1","password":"op-pass","clientId":"c1"})", "application/json", 200, kLoggedInText, "user", "110"},
      {R"({"userId":"old","password":"plain-pw"})", "application/json", 200, kLoggedInText, "user", "000"},
      {R"({"userId":"viewer","password":"view-pass"})", "application/json", 200, kLoggedInText, "user", "100"},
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
    // For 'old' the loopback pass is the first to meet the plain text; the web pass then checks
    // whatever that login left in the column.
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
      // A refusal must leave the loop body here: json is const, and reading a missing key of a
      // const nlohmann object with [] is not allowed, so "user" and "token" may be read only after
      // a success.
      if (c.status != 200) {
        EXPECT_EQ(json["status"], "error");
        EXPECT_FALSE(json.contains("token"));
        continue;
      }
      EXPECT_EQ(json["status"], "success");
      EXPECT_EQ(json["project_name"], "project");  // the open project's folder
      EXPECT_EQ(json["user"]["role"], c.role);
      // An empty rights string, the default, skips this check, as in the two rows that are only
      // about the content type.
      if (*c.rights != '\0') {
        const auto& p = json["user"]["permissions"];
        // The braces build a string of three characters, so op1 gives "110". A permission missing
        // from the reply counts as 0, so 'old' passes whether the reply says false or leaves the
        // key out.
        const std::string rights{p.value("monitoring", false) ? '1' : '0', p.value("control", false) ? '1' : '0',
                                 p.value("admin", false) ? '1' : '0'};
        EXPECT_EQ(rights, c.rights) << c.body;
      }
      // Base64url carries 6 bits a character: 256 / 6 is 42.7, so 43 characters without padding.
      EXPECT_GE(json["token"].get<std::string>().size(), 43u);  // 256 bits in base64url
    }
  }
  // The plain-text password was replaced by its hash and still logs in.
  auto stored = db_.query("SELECT password_hash FROM users WHERE username = 'old'");
  ASSERT_TRUE(stored.ok());
  EXPECT_TRUE(std::get<std::string>(stored->front()[0]).starts_with("$argon2id$"));
  EXPECT_FALSE(login(web_, "old", "plain-pw").empty());
}

// A token can stand in for the password at login, but only for its own user and in the project it
// was opened in, and only once.
TEST_F(LoginRoutes, TwoLoginsGiveTwoSessionsAndATokenLogsTheSameUserInAgain) {
  const std::string first = login(web_, "op1", "op-pass");
  const std::string second = login(web_, "op1", "op-pass");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);

  // Another user's token does not do.
  const std::string admin = login(web_, "admin", kAdminPassword);
  // The admin's session is live, so the 401 comes from the name and the token not belonging
  // together.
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
  // The accounts still come from the same database, so the login below succeeds, but its session
  // belongs to the other project.
  core::db_path_set("/elsewhere/other-project/scada.db");
  const std::string other = login(web_, "op1", "op-pass");
  ASSERT_FALSE(other.empty());
  // The path is put back before the last request, so that the token is offered while the first
  // project is open. With no path set at the start, it is cleared again.
  if (open_project) core::db_path_set(*open_project); else core::db_path_clear();
  EXPECT_EQ(call(web_, "POST", "/api/login", nlohmann::json{{"userId", "op1"}, {"token", other}}.dump()).status, 401);
}

// The refused and acknowledged heartbeats in between matter too: the count of log entries at the
// end shows that they leave no trace in the access log.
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
  // Without a token the body is not held against the request either: text that is not JSON still
  // gets 200.
  EXPECT_EQ(call(loopback_, "POST", "/api/heartbeat/session", "not json").status, 200);
  // The desktop window names its user on the loopback API.
  EXPECT_EQ(call(loopback_, "POST", "/api/logout", "", {{"X-User-Id", "desk"}}).status, 200);

  const auto logs = call(loopback_, "GET", "/api/access-logs").json()["logs"];
  // One login and two logouts make three entries. An entry for a heartbeat or a refused read would
  // raise the count.
  ASSERT_EQ(logs.size(), 3u) << logs.dump();
  std::multiset<std::string> seen;
  for (const auto& entry : logs) seen.insert(entry["user_id"].get<std::string>() + " " + entry["action"].get<std::string>());
  // A multiset leaves the order of the entries open but still notices a doubled one.
  EXPECT_EQ(seen, (std::multiset<std::string>{"op1 LOGIN", "op1 LOGOUT", "desk LOGOUT"}));
}

TEST_F(LoginRoutes, TheLockCountsPerAccountOnEveryServerAndAnAdministratorUnlocksIt) {
  // Nine failures through the web server and the tenth through the loopback API: one account.
  for (int i = 0; i < 9; ++i) {
    ASSERT_EQ(call(web_, "POST", "/api/login", R"({"userId":"op1","password":"guess"})").status, 401);
  }
  // 9 + 1 = 10 failures: the one that reaches the limit is itself answered with 403, not 401. Had
  // each server kept its own count, this would be the first failure on the loopback API.
  const auto tenth = call(loopback_, "POST", "/api/login", R"({"userId":"op1","password":"guess"})");
  EXPECT_EQ(tenth.status, 403);
  EXPECT_EQ(tenth.json()["message"], kAccountLockedText);
  for (const auto port : {web_, loopback_}) {
    const auto locked = call(port, "POST", "/api/login", R"({"userId":"op1","password":"op-pass"})");
    EXPECT_EQ(locked.status, 403) << "the right password too";
    EXPECT_EQ(locked.json()["message"], kAccountLockedText);
  }
  // Other accounts are not locked with it, whatever browser or address they come from.
  const std::string admin = login(web_, "admin", kAdminPassword);
  ASSERT_FALSE(admin.empty());
  const auto listed = call(web_, "GET", "/api/users", "", bearer(admin)).json()["users"];
  std::map<std::string, bool> locked;
  for (const auto& u : listed) locked[u["userId"]] = u["locked"];
  // Comparing the whole map also catches an account that is missing from the list or should not be
  // in it.
  EXPECT_EQ(locked, (std::map<std::string, bool>{{"admin", false}, {"old", false}, {"op1", true}, {"viewer", false}}));

  // 'old' is logged in but has no admin right, so the answer is 403 and not 401, and op1 must stay
  // locked.
  EXPECT_EQ(call(web_, "POST", "/api/users/op1/unlock", "", bearer(login(web_, "old", "plain-pw"))).status, 403);
  EXPECT_EQ(call(web_, "POST", "/api/users/op1/unlock", "", bearer(admin)).json()["status"], "success");
  EXPECT_FALSE(login(web_, "op1", "op-pass").empty());
}

// Each name fails once, so no account comes near its ten failures and only the count of the
// address can refuse. The 21st attempt has the right password and is still refused.
TEST_F(LoginRoutes, AnAddressThatFailsTooOftenIsRefusedBeforeAnyHash) {
  // Random names get around the account locks: the address itself is counted.
  for (int i = 0; i < 20; ++i) {
    const auto reply = call(web_, "POST", "/api/login", nlohmann::json{{"userId", "nobody" + std::to_string(i)}, {"password", "x"}}.dump());
    ASSERT_EQ(reply.status, 401) << i;
  }
  const auto refused = call(web_, "POST", "/api/login", nlohmann::json{{"userId", "admin"}, {"password", kAdminPassword}}.dump());
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.json()["message"], kTooManyFailuresText);
  EXPECT_EQ(refused.json()["retryAfterMinutes"], 15);
  // A missing header becomes 0 and fails the lower bound below instead of making stoi throw.
  const int retry_after = std::stoi(refused.header("retry-after").value_or("0"));
  // The header counts seconds while the body counts minutes. More than 840 and at most 900 leaves
  // the test a minute between the last failure and this reply.
  EXPECT_GT(retry_after, 14 * 60);
  EXPECT_LE(retry_after, 15 * 60);
  // The machine's own clients share the loopback address and are not counted by it.
  EXPECT_FALSE(login(loopback_, "admin", kAdminPassword).empty());
}

// A 401 says why the window's session is gone, so the window can tell its user.
TEST_F(LoginRoutes, ARefusalSaysWhyTheSessionEnded) {
  struct Case {
    const char* name;
    std::function<std::string()> end;  // ends a session, answers its token ("" for none)
    const char* code;
  };
  // The functions run in the loop further down, not while the table is built, so each session is
  // opened and ended just before its refusals are checked.
  const Case cases[] = {
      {"no token", [] { return std::string(); }, kNoSessionCode},
      {"a token never given", [] { return std::string("not-a-session"); }, kUnknownSessionCode},
      {"logout",
       [&] {
         const std::string token = login(web_, "op1", "op-pass");
         call(web_, "POST", "/api/logout", "", bearer(token));
         return token;
       },
       "SESSION_LOGGED_OUT"},
      {"the token handed in for a new one",
       [&] {
         const std::string token = login(web_, "op1", "op-pass");
         // This login by token opens a new session, whose token the case drops; the one handed in
         // has ended as renewed.
         call(web_, "POST", "/api/login", nlohmann::json{{"userId", "op1"}, {"token", token}}.dump());
         return token;
       },
       "SESSION_RENEWED"},
      {"the account deleted",
       [&] {
         // The account is made for this case alone, so deleting it takes nothing from the other
         // cases.
         add_user("gone", "gone-pass", {{"monitoring", true}});
         const std::string token = login(web_, "gone", "gone-pass");
         const std::string admin = login(web_, "admin", kAdminPassword);
         EXPECT_EQ(call(web_, "DELETE", "/api/users/gone", "", bearer(admin)).status, 200);
         return token;
       },
       "SESSION_ACCOUNT_CHANGED"},
      {"another project opened",
       [&] {
         const std::string token = login(web_, "op1", "op-pass");
         const auto open_project = core::db_path_get();
         core::db_path_set("/elsewhere/other-project/scada.db");
         // The heartbeat makes the server look at the session while the other project is open. The
         // path is then put back, and the checks below must still get the switch as the reason.
         call(web_, "POST", "/api/heartbeat/session", "", bearer(token));
         if (open_project) core::db_path_set(*open_project);
         return token;
       },
       "SESSION_PROJECT_SWITCHED"},
  };
  for (const auto& c : cases) {
    const std::string token = c.end();
    for (const auto port : {web_, loopback_}) {
      // The loopback API lets a request without a token through: the desktop window's own.
      if (token.empty() && port == loopback_) continue;
      const auto refused = call(port, "POST", "/api/heartbeat/session", "", token.empty() ? Headers{} : bearer(token));
      ASSERT_EQ(refused.status, 401) << c.name << " " << port;
      EXPECT_EQ(refused.json()["error_code"], c.code) << c.name << " " << refused.body;
      EXPECT_EQ(refused.json()["message"], kLoginRequiredText) << c.name;
    }
    if (!token.empty()) {
      // By now the reason has been given to earlier heartbeats. It must come again, and from
      // another route, so reporting it does not use it up.
      EXPECT_EQ(call(web_, "GET", "/api/bems/dashboard", "", bearer(token)).json()["error_code"], c.code) << c.name;
    }
  }
}

// A page going away (a close or a reload) releases its session: a reload uses it again at once and
// goes on; nothing that comes back lets it end after the grace.
TEST_F(LoginRoutes, AnUnloadingPageLeavesItsSessionForTheReload) {
  const std::string reloaded = login(web_, "op1", "op-pass");
  const std::string closed = login(web_, "op1", "op-pass");
  // Both sessions belong to op1, yet only the one whose token sends a heartbeat is taken back into
  // use below.
  for (const auto& token : {reloaded, closed}) {
    EXPECT_EQ(call(web_, "POST", "/api/logout", R"({"userId":"op1","unloading":true})", bearer(token)).status, 200);
  }
  EXPECT_EQ(call(web_, "POST", "/api/heartbeat/session", "", bearer(reloaded)).json()["status"], "success");
  // Only a boolean true releases: anything else is a logout.
  const std::string strict = login(web_, "op1", "op-pass");
  // The string "true" is not the boolean, so the session ends at once, with no grace for the
  // heartbeat that follows.
  call(web_, "POST", "/api/logout", R"({"unloading":"true"})", bearer(strict));
  EXPECT_EQ(call(web_, "POST", "/api/heartbeat/session", "", bearer(strict)).status, 401);
}

// touch() counts as use and takes a release back, while peek() only looks: at 59 seconds both
// sessions are alive, and a second later the one that was only peeked at is gone.
TEST(SessionStore, AReleasedSessionEndsAfterTheGraceUnlessUsed) {
  auto now = std::chrono::steady_clock::time_point{};
  SessionOptions o;
  o.release_grace = std::chrono::seconds(60);
  o.remembered_ends = 2;
  // The clock captures now by reference, so each addition to now moves the store's time without
  // any waiting.
  o.clock = [&] { return now; };
  SessionStore store(o);
  const std::string back = store.open({"a", {}, "p"});
  const std::string away = store.open({"b", {}, "p"});
  EXPECT_EQ(store.release(back), "a");
  EXPECT_EQ(store.release(away), "b");
  EXPECT_EQ(store.release("unknown"), std::nullopt);
  now += std::chrono::seconds(59);
  ASSERT_TRUE(store.touch(back));
  EXPECT_TRUE(store.peek(away));
  // 59 + 1 = 60 seconds, exactly the grace: the session has already ended at the limit, not just
  // after it.
  now += std::chrono::seconds(1);
  EXPECT_FALSE(store.peek(away));
  EXPECT_FALSE(store.touch(away));
  EXPECT_EQ(store.ended(away), SessionEnd::kLoggedOut);
  // The used one is no longer released.
  now += std::chrono::minutes(10);
  // Ten minutes is far past the grace of 60 seconds, so a release still pending would have ended
  // this session.
  EXPECT_TRUE(store.touch(back));
  EXPECT_EQ(store.ended(back), std::nullopt);

  // Only the last few ends are remembered.
  const std::string one = store.open({"c", {}, "p"});
  const std::string two = store.open({"d", {}, "p"});
  store.close(one, SessionEnd::kRenewed);
  store.close(two, SessionEnd::kProjectSwitched);
  EXPECT_EQ(store.ended(one), SessionEnd::kRenewed);
  // Two ends are kept. The closes of one and two fill both places, so this third close pushes out
  // one, the oldest. Called without a reason, close() records a logout.
  store.close(back);
  EXPECT_EQ(store.ended(one), std::nullopt);
  EXPECT_EQ(store.ended(two), SessionEnd::kProjectSwitched);
  EXPECT_EQ(store.ended(back), SessionEnd::kLoggedOut);
}

// Feeds opened with a web session, on sessions whose idle clock the test moves on.
class SessionFeeds : public testing::AccountsTest {
 protected:
  // Members of this class are destroyed before those of its base, so servers left to the base
  // would still be running after the counter their clock reads is gone.
  ~SessionFeeds() override { servers_.reset(); }  // their guard reads idle_minutes_
  void SetUp() override {
    accounts_options_.sessions.idle_expiry = std::chrono::minutes(30);
    accounts_options_.sessions.clock = [this] {
      // Real time plus an offset: feeds keep their normal pace, while a test can jump the sessions
      // ahead by whole minutes. The offset is atomic because the servers' threads may read it
      // while the test changes it.
      return std::chrono::steady_clock::now() + std::chrono::minutes(idle_minutes_.load());
    };
    feed_options_.period = std::chrono::milliseconds(100);
    add_user("op1", "op-pass", {{"monitoring", true}});
    start_servers();
  }
  std::atomic<int> idle_minutes_{0};
};

// After each end the client sends nothing until its feed has closed, so the server has to notice
// the idle time and the project switch by itself.
TEST_F(SessionFeeds, EndingASessionClosesItsFeeds) {
  // Longer than two feed periods of 100 ms, so a running feed has time to send.
  constexpr auto kTicks = std::chrono::milliseconds(250);
  struct Case {
    const char* name;
    std::function<void(const std::string& token, Peer& feed)> end;
    const char* code;  // the refusal's after it
  };
  const Case cases[] = {
      {"logout", [&](const std::string& token, Peer&) { call(web_, "POST", "/api/logout", "", bearer(token)); },
       "SESSION_LOGGED_OUT"},
      {"idle time",
       [&](const std::string&, Peer& feed) {
         // The feed's messages are no use of the session: it still runs out.
         idle_minutes_ += 20;
         ASSERT_TRUE(feed.message_after(std::chrono::steady_clock::now(), kTicks));
         idle_minutes_ += 20;
       },
       "SESSION_EXPIRED"},
      {"project switch",
       [&](const std::string&, Peer&) { core::db_path_set("/elsewhere/other-project/scada.db"); },
       "SESSION_PROJECT_SWITCHED"},
  };
  const auto project = core::db_path_get().value_or("");
  for (const auto& c : cases) {
    const std::string token = login(web_, "op1", "op-pass");
    ASSERT_FALSE(token.empty()) << c.name;
    Peer feed(web_, 100000, "Bearer " + token);
    ASSERT_EQ(feed.line(), "open") << c.name;
    // Reading one message first makes sure that the case ends a feed that is already delivering.
    feed.message();
    c.end(token, feed);
    EXPECT_TRUE(feed.closed_within(50)) << c.name;
    // The project is put back before the heartbeat, so the refusal has to give the remembered
    // reason for the end, not the state at the time of asking.
    core::db_path_set(project);
    const auto refused = call(web_, "POST", "/api/heartbeat/session", "", bearer(token));
    EXPECT_EQ(refused.status, 401) << c.name;
    EXPECT_EQ(refused.json()["error_code"], c.code) << c.name;
    // Reset only after the refusal has been checked, so that the next case starts from an offset
    // of zero.
    idle_minutes_ = 0;
  }
}

// Both sessions belong to the same user, so this shows that feeds close by session and not by
// account.
TEST_F(SessionFeeds, AFeedOutlivesTheEndOfAnotherSession) {
  const std::string token = login(web_, "op1", "op-pass");
  const std::string other = login(web_, "op1", "op-pass");
  Peer ending(web_, 100000, "Bearer " + token);
  Peer going_on(web_, 100000, "Bearer " + other);
  ASSERT_EQ(ending.line(), "open");
  ASSERT_EQ(going_on.line(), "open");
  // Taken before the logout, so that messages sent earlier do not count as proof that the other
  // feed goes on.
  const auto logout = std::chrono::steady_clock::now();
  call(web_, "POST", "/api/logout", "", bearer(token));
  ASSERT_TRUE(ending.closed_within(50));
  EXPECT_TRUE(going_on.message_after(logout, std::chrono::milliseconds(300)));
}

// Logins held inside the password check fill the hashing lane; a session's read still runs.
TEST_F(LoginRoutes, ReadsAreServedWhileLoginsWaitForTheirHashes) {
  // These are declared before the server and so destroyed after it, because its hashing threads
  // use them inside the hook.
  std::mutex mutex;
  std::condition_variable changed;
  bool hold = false;
  int held = 0;
  AccountsOptions options;
  // Well above the two hashing threads set below, so it is the threads that limit the checks and
  // not this cap.
  options.password_checks.max_concurrent_hashes = 16;
  options.password_checks.verify_password = [&](std::string_view stored, std::string_view password) {
    {
      // The lock covers only the counting and the waiting; the real hash runs after it is given
      // up, so two checks can hash side by side.
      std::unique_lock lock(mutex);
      ++held;
      changed.notify_all();
      changed.wait_for(lock, tavrix::testing::scaled(std::chrono::seconds(10)), [&] { return !hold; });
      --held;
    }
    return core::verify_password(stored, password);
  };
  http::Router router;
  // The test builds its own server because it needs its own hook and thread counts. It shares the
  // fixture's database pool, so the accounts from SetUp are there.
  register_account_routes(router, pool_, options);
  http::ServerOptions served;
  served.port = 0;
  served.server_type = http::ServerType::kWeb;
  // With a single worker, one login waiting on it for its hash would be enough to block the read.
  served.worker_threads = 1;
  served.hashing_threads = 2;
  http::Server web(served, std::make_shared<const http::Router>(std::move(router)));
  ASSERT_TRUE(web.start().ok());
  // The admin logs in before hold is set; afterwards this login would itself be stopped in the
  // hook.
  const std::string admin = login(web.port(), "admin", kAdminPassword);
  ASSERT_FALSE(admin.empty());

  {
    std::lock_guard lock(mutex);
    hold = true;
  }
  std::vector<std::future<tavrix::testing::HttpReply>> logins;
  // Two logins sit in the hook and four queue behind them. Six failures stay below the ten that
  // lock op1, so each can be expected to end in 401.
  for (int i = 0; i < 6; ++i) {
    logins.push_back(std::async(std::launch::async, [&web] {
      return call(web.port(), "POST", "/api/login", R"({"userId":"op1","password":"wrong"})");
    }));
  }
  bool lane_full = false;
  {
    std::unique_lock lock(mutex);
    lane_full = changed.wait_for(lock, tavrix::testing::scaled(std::chrono::seconds(10)), [&] { return held == 2; });
  }
  EXPECT_TRUE(lane_full) << "two logins hash at once";
  auto read = std::async(std::launch::async, [&] { return call(web.port(), "GET", "/api/access-logs", "", bearer(admin)); });
  // The result is kept and checked only after hold is cleared. Leaving the test here would block
  // in the futures' destructors until the hook's time limit lets the logins go.
  const bool served_in_time = read.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) == std::future_status::ready;
  {
    std::lock_guard lock(mutex);
    hold = false;
  }
  changed.notify_all();
  EXPECT_TRUE(served_in_time) << "the read waited behind the logins";
  EXPECT_EQ(read.get().json()["status"], "success");
  for (auto& failed : logins) EXPECT_EQ(failed.get().status, 401);
}

// A flood of wrong passwords with random names from one host, each check held inside the
// hash, must not hold up a correct login from another host.
class LoginFlood : public testing::AccountsTest {
 protected:
  void SetUp() override {
    // Only the one agreed password is held, so other logins go straight to the real check. Once
    // released_ is set it stays set, and guesses that arrive later pass through without stopping.
    accounts_options_.password_checks.verify_password = [this](std::string_view stored, std::string_view password) {
      if (password == kHeldGuess) {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return released_; });
        --held_;
      }
      return core::verify_password(stored, password);
    };
    start_servers();
  }
  // Runs after the test body, which has usually released already; a second release changes
  // nothing.
  void TearDown() override { release(); }
  void release() {
    {
      // The flag is set under the mutex, so a check cannot miss the wake-up between testing the
      // flag and going to sleep.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  static constexpr const char* kHeldGuess = "held-guess";
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool released_ = false;
};

TEST_F(LoginFlood, WrongPasswordsFromOneHostDoNotDelayACorrectLoginFromAnother) {
  constexpr int kFlood = 60;
  std::vector<std::future<tavrix::testing::HttpReply>> flood;
  for (int i = 0; i < kFlood; ++i) {
    flood.push_back(std::async(std::launch::async, [this, i] {
      tavrix::testing::HttpRequest r;
      r.method = "POST";
      r.path = "/api/login";
      // A second loopback address makes these requests count as another host than the admin's
      // login below.
      r.source = "127.0.0.2";
      r.headers = {{"Content-Type", "application/json"}};
      // Each request has its own name, so no account lock comes into play and only the address's
      // count decides.
      r.body = nlohmann::json{{"userId", "intruder-" + std::to_string(i)}, {"password", kHeldGuess}}.dump();
      return tavrix::testing::http_request(web_, r);
    }));
  }
  // Every one of them has been admitted, and one is inside its hash.
  ASSERT_TRUE(tavrix::testing::eventually([&] { return accounts_->checks.running_logins("127.0.0.2") == kFlood; },
                                          std::chrono::seconds(30)));
  {
    // One held check is enough here, as the test does not depend on how many hashes run at once.
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30), [&] { return held_ >= 1; }));
  }
  auto correct = std::async(std::launch::async, [this] { return login(web_, "admin", kAdminPassword); });
  const bool answered = correct.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // Released before the assertion: a failure that left the test first would wait in the
  // destructors of futures whose logins are still held.
  release();
  ASSERT_TRUE(answered) << "the correct login waited behind the flood";
  EXPECT_FALSE(correct.get().empty());
  int refused_before_hashing = 0;
  for (auto& f : flood) {
    const auto reply = f.get();
    // Which request is hashed and which is refused depends on timing, so either status is accepted
    // here and only the total is fixed.
    EXPECT_TRUE(reply.status == 401 || reply.status == 429) << reply.status << " " << reply.body;
    refused_before_hashing += reply.status == 429;
  }
  // Past the address's budget the rest were refused without a hash.
  EXPECT_EQ(refused_before_hashing, kFlood - 20);
}

TEST(FailureLocks, LockRunsOutSuccessClearsTheCountAndNewKeysDoNotPushALockOut) {
  auto now = std::chrono::steady_clock::time_point{};
  FailureLocks locks({.max_failures = 3, .lockout = std::chrono::minutes(15), .max_tracked_keys = 3},
                     [&] { return now; });
  EXPECT_FALSE(locks.record_failure("k"));
  EXPECT_FALSE(locks.record_failure("k"));
  // Without this clear the next failure would be the third and would lock the key.
  locks.clear("k");
  EXPECT_FALSE(locks.record_failure("k"));
  EXPECT_FALSE(locks.record_failure("k"));
  EXPECT_FALSE(locks.locked("k"));
  EXPECT_TRUE(locks.record_failure("k"));  // the third in a row locks
  EXPECT_TRUE(locks.locked("k"));
  // Only the failure that sets the lock answers true. The lock must also keep its first end, which
  // the jump of exactly 15 minutes below relies on.
  EXPECT_FALSE(locks.record_failure("k"));  // a lock is not lengthened
  EXPECT_FALSE(locks.locked("other"));
  // A flood of other keys evicts counters, never the lock.
  for (int i = 0; i < 10; ++i) (void)locks.record_failure("flood" + std::to_string(i));
  // Ten other keys went through a table of three, each failing once, so counters had to make room
  // while the lock stayed.
  EXPECT_TRUE(locks.locked("k"));
  EXPECT_EQ(locks.locked_keys(), std::set<std::string>{"k"});
  now += std::chrono::minutes(15);
  EXPECT_FALSE(locks.locked("k"));
  // The old count goes with the lock, so the next failure starts again from one.
  EXPECT_EQ(locks.failures("k"), 0u);
  // An unknown user is a mismatch whatever the password.
  PasswordChecks checks;
  // With no stored hash even an empty password must not match.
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
  // 29 + 29 = 58 minutes after opening, the session lives because its last use is only 29 minutes
  // old. Exactly 30 minutes without use then ends it.
  now += std::chrono::minutes(29);
  ASSERT_TRUE(store.touch(a));
  now += std::chrono::minutes(29);
  EXPECT_EQ(store.touch(a)->user, "a");
  now += std::chrono::minutes(30);
  EXPECT_FALSE(store.touch(a));

  // Past the cap the least recently used session goes.
  const std::string b = store.open({"b", {}, "p"});
  // One-second steps give each use its own time: c is last used at second 1 and b at second 2, so
  // opening d in a store of two drops c although b was opened first.
  now += std::chrono::seconds(1);
  const std::string c = store.open({"c", {}, "p"});
  now += std::chrono::seconds(1);
  ASSERT_TRUE(store.touch(b));
  store.open({"d", {}, "p"});
  EXPECT_TRUE(store.touch(b));
  EXPECT_FALSE(store.touch(c));
  // The scheme matches in any letter case, and another scheme gives no token at all.
  EXPECT_EQ(bearer_token("bEaReR xyz"), "xyz");
  EXPECT_EQ(bearer_token("Basic xyz"), std::nullopt);
}

}  // namespace
}  // namespace tavrix::server::accounts
