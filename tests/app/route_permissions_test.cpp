/*
 * Checks that every route of the application's router has an entry in the permission table, and
 * that running servers act on those entries. The first test only compares the router's keys with
 * the table and sends no request. The others put the same router behind a web, a mobile and a
 * loopback port, log users in on the web port, and send requests whose outcome depends on the port
 * and the token shown. Where a refusal must also have had no effect, the test reads the state back
 * over the loopback or from the fixture's settings. Accounts have to exist and the servers have to
 * run before the logins.
 */
#include "server/accounts/route_permissions.h"

#include <gtest/gtest.h>

#include <set>

#include "http/web_control.h"

#include "app/api_router.h"
#include "database/token_protect.h"
#include "devices/modbus/write_entry.h"
#include "engines/redundancy/redundancy_state.h"
#include "server/accounts_fixture.h"
#include "tags/tag_csv_backup.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;
using nlohmann::json;

// Every route the application serves is listed, so none is served unchecked.
TEST(RoutePermissions, ListEveryRouteOfTheApplicationRouter) {
  // The router needs all these objects to be built, but it is only asked for its route keys here;
  // the test starts no server.
  tavrix::testing::TempHome home;
  core::TagCache cache;
  database::SwappableDbPool pool;
  tags::TagCsvBackup csv;
  devices::modbus::PendingWriteList writes;
  devices::modbus::LibmodbusConnector connector;
  engines::redundancy::RedundancyState redundancy;
  WebServerSettings web;
  MobileServerSettings mobile;
  NetworkServers servers(web, mobile);
  auto feed = std::make_shared<TagFeed>(cache);
  const http::Router router =
      app::build_api_router(cache, pool, csv, {&writes, &connector}, &redundancy, {&servers, feed});

  std::set<std::pair<http::Method, std::string>> listed;
  for (const auto& entry : route_permissions()) {
    // Method and pattern together form the key, so GET and POST on one path are two entries. A
    // repeated pair makes emplace return false in `second`, which would leave it unclear which
    // access level applies.
    EXPECT_TRUE(listed.emplace(entry.method, std::string(entry.pattern)).second) << entry.pattern << " listed twice";
  }
  // Goes from the router to the table: a route added to the router without a permission entry
  // fails here by name. An entry whose route is not in the router is not reported.
  for (const auto& [method, pattern] : router.route_keys()) {
    EXPECT_TRUE(required_access(method, pattern).has_value())
        << http::method_name(method) << " " << pattern << " has no line in the permission table";
  }
  // The loop above accepts any level as long as there is one, so the level itself is checked for
  // two routes that must stay with the administrator.
  EXPECT_EQ(required_access(http::Method::kPost, "/api/configure-project"), Access::kAdmin);
  EXPECT_EQ(required_access(http::Method::kPost, "/api/vacuum-db"), Access::kAdmin);
}

// Serves the whole application router for each test, with three sessions ready: a viewer who may
// monitor, an operator who may also control, and the administrator. The members declared here are
// destroyed before those of the base class, where servers_ lives. Without the reset in the
// destructor the servers would still hold a router referring to csv_backup_ and the Modbus objects
// after these are gone.
class ServedPermissions : public testing::AccountsTest {
 protected:
  // The servers go first: their router refers to the states below.
  ~ServedPermissions() override { servers_.reset(); }
  http::Router build_router() override {
    // The redundancy state is null here, unlike in the first test; no test of this fixture asks
    // for it.
    return app::build_api_router(tag_cache_, pool_, csv_backup_, {&modbus_writes_, &modbus_connector_}, nullptr,
                                 {servers_.get(), feed_});
  }
  void SetUp() override {
    // The logins go to the web server's port, so they come after start_servers(), and the accounts
    // they name are added before it.
    add_user("viewer", "v-pass", {{"monitoring", true}});
    add_user("operator", "o-pass", {{"monitoring", true}, {"control", true}});
    start_servers();
    tokens_["viewer"] = login(web_, "viewer", "v-pass");
    tokens_["operator"] = login(web_, "operator", "o-pass");
    tokens_["admin"] = login(web_, "admin", kAdminPassword);
    // An empty token means the login failed. Stopping here keeps that from showing up later as a
    // puzzling 401 in some case.
    for (const auto& [who, token] : tokens_) ASSERT_FALSE(token.empty()) << who;
  }
  // Session tokens by user name. The same names serve as `who` in the cases below.
  std::map<std::string, std::string> tokens_;
  tags::TagCsvBackup csv_backup_;
  devices::modbus::PendingWriteList modbus_writes_;
  devices::modbus::LibmodbusConnector modbus_connector_;
};

// A 401 means that no valid session came with the request, a 403 that the session is valid but may
// not use the route. The write to a tag shows the step between two users: the viewer gets 403 and
// the operator 200. The settings show the next one: the operator gets 403 and the administrator
// 200.
TEST_F(ServedPermissions, TheWebServerChecksSessionAndPermission) {
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    const char* who;  // "" no token, "stale" a token nobody issued
    int status;
  };
  const Case cases[] = {
      {"GET", "/api/health", "", "", 200},
      // The outside services' addresses: the login screen reads them before a session.
      {"GET", "/api/service-addresses", "", "", 200},
      {"GET", "/api/tags", "", "", 401},
      {"GET", "/api/tags", "", "stale", 401},
      {"GET", "/api/tags", "", "viewer", 200},
      {"GET", "/api/tags/count", "", "viewer", 200},
      // A watching browser loads its project's files.
      {"GET", "/api/project-file?name=pages.spg", "", "", 401},
      {"GET", "/api/project-file?name=pages.spg", "", "viewer", 200},
      {"GET", "/api/configs", "", "viewer", 200},
      {"POST", "/api/tags/write", R"({"tag_name":"x","value":1})", "viewer", 403},
      {"POST", "/api/tags/write", R"({"tag_name":"x","value":1})", "operator", 200},
      {"POST", "/api/configs", R"({"commType":"modbus_tcp"})", "operator", 403},
      {"POST", "/api/configs", R"({"commType":"modbus_tcp"})", "admin", 200},
      {"GET", "/api/users", "", "operator", 403},
      {"GET", "/api/users", "", "admin", 200},
      {"DELETE", "/api/tags/all", "", "operator", 403},
      {"GET", "/api/mobile-server/token", "", "viewer", 403},
      {"POST", "/api/auth/verify-system-password", R"({"password":"1"})", "viewer", 200},
      {"GET", "/api/nothing-here", "", "", 404},  // the front-end files (none here), not a 401
  };
  for (const auto& c : cases) {
    Headers headers;
    if (std::string(c.who) == "stale") headers = bearer("not-a-session");
    // "" and "stale" are not keys of tokens_, so the first goes out without a token and the second
    // keeps its made-up one. Asking count() first also keeps operator[] from adding an empty token
    // for such a name.
    if (tokens_.count(c.who)) headers = bearer(tokens_[c.who]);
    const auto reply = call(web_, c.method, c.path, c.body, headers);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path << " as " << c.who << ": " << reply.body;
    if (reply.status == 401) {
      // HTTP wants a 401 to name the scheme a client should log in with.
      EXPECT_EQ(reply.header("www-authenticate"), "Bearer");
    }
  }
}

// One valid mobile token opens the tags but neither the accounts, nor the control of the web
// server, nor the clearing of history. The loopback port gives the same account list without any
// token.
TEST_F(ServedPermissions, TheMobileServerRefusesAdministrationAndTheLoopbackKeepsItsRules) {
  const Headers token = {{"Authorization", "Bearer " + mobile_settings_.token()}};
  EXPECT_EQ(call(mobile_, "GET", "/api/tags").status, 401);  // the mobile token first
  EXPECT_EQ(call(mobile_, "GET", "/api/tags", "", token).status, 200);
  EXPECT_EQ(call(mobile_, "GET", "/api/users", "", token).status, 403);
  EXPECT_EQ(call(mobile_, "POST", "/api/web-server/stop", "", token).status, 403);
  EXPECT_EQ(call(mobile_, "POST", "/api/clean-history", "{}", token).status, 403);
  EXPECT_EQ(call(loopback_, "GET", "/api/users").status, 200);
  tavrix::testing::HttpRequest foreign;
  foreign.path = "/api/users";
  // The request brings its own Host header, so the helper's default is turned off. A connection
  // from this machine is not enough: a Host that names another site is refused.
  foreign.default_host = false;
  foreign.headers = {{"Host", "attacker.example:" + std::to_string(loopback_)}};
  EXPECT_EQ(tavrix::testing::http_request(loopback_, foreign).status, 403);
}

TEST_F(ServedPermissions, OnlyAnAdministratorsSessionAndTheLoopbackReadDeviceTokens) {
  // The two inner pairs become one object, so this is an array with a single entry, which the
  // checks below address as [0].
  const json rest = json::array({{{"endpointUrl", "http://127.0.0.1:9/x"}, {"token", "Bearer SECRET123"}}});
  ASSERT_EQ(call(loopback_, "POST", "/api/configs", json{{"restapiConfig", rest}}.dump()).json()["status"], "success");
  const Headers mobile_token = {{"Authorization", "Bearer " + mobile_settings_.token()}};
  struct Case {
    const char* who;
    std::uint16_t port;
    Headers headers;
    const char* token;
  };
  const Case cases[] = {
      {"viewer on the web server", web_, bearer(tokens_["viewer"]), database::kMaskedToken},
      {"operator on the web server", web_, bearer(tokens_["operator"]), database::kMaskedToken},
      {"admin on the web server", web_, bearer(tokens_["admin"]), "Bearer SECRET123"},
      {"mobile client", mobile_, mobile_token, database::kMaskedToken},
      {"desktop window", loopback_, {}, "Bearer SECRET123"},
  };
  for (const auto& c : cases) {
    const auto reply = call(c.port, "GET", "/api/configs", "", c.headers);
    ASSERT_EQ(reply.status, 200) << c.who << ": " << reply.body;
    const json data = reply.json()["data"];
    EXPECT_EQ(data["restapiConfig"][0]["token"], c.token) << c.who;
    // Masking touches the token alone; each reader still gets the address as it was stored.
    EXPECT_EQ(data["restapiConfig"][0]["endpointUrl"], "http://127.0.0.1:9/x") << c.who;
  }
}

// Values stored as read from a device without a device write: the engines' road alone.
TEST_F(ServedPermissions, TheEnginesValueIntakeIsServedOnlyOnTheLoopbackApi) {
  ASSERT_EQ(call(loopback_, "POST", "/api/tags", R"([{"id":"SP_TEMP","name":"t","type":"AO","value":"555"}])").json()["status"],
            "success");
  // Both bodies carry 777 while the tag holds 555, so reading the tag afterwards tells whether a
  // refused request stored its value all the same.
  const std::string ingest = R"({"tags":[{"key":"SP_TEMP","type":"AO","value":"777"}]})";
  const std::string feedback = R"({"type":"AO","id":"SP_TEMP","value":777})";
  const Headers mobile_token = {{"Authorization", "Bearer " + mobile_settings_.token()}};
  for (const char* path : {"/api/rtu-ingest", "/api/control-feedback"}) {
    for (const auto& who : {"operator", "admin"}) {
      const auto reply = call(web_, "POST", path, std::string(path) == "/api/rtu-ingest" ? ingest : feedback, bearer(tokens_[who]));
      EXPECT_EQ(reply.status, 403) << path << " as " << who;
      // The administrator is refused as well, so the message is compared too: the reason has to be
      // the server that was asked, not a missing permission.
      EXPECT_EQ(reply.json()["message"], kNotOnThisServerText) << path;
    }
    EXPECT_EQ(call(mobile_, "POST", path, feedback, mobile_token).status, 403) << path;
  }
  EXPECT_EQ(call(loopback_, "GET", "/api/tags").json()["AO"]["SP_TEMP"]["value"], "555");
  // The same feedback body is accepted on the loopback, so the refusals above were not caused by a
  // malformed request.
  EXPECT_EQ(call(loopback_, "POST", "/api/control-feedback", feedback).json()["status"], "success");
  EXPECT_EQ(call(loopback_, "GET", "/api/tags").json()["AO"]["SP_TEMP"]["value"], "777");
}

// The web server's "monitoring only" holds for every client from the network, the mobile
// server's too; each write that went through names who asked in the control log.
TEST_F(ServedPermissions, MonitoringOnlyHoldsForMobileClientsAndTheControlLogNamesWhoAsked) {
  ASSERT_EQ(call(loopback_, "POST", "/api/tags", R"([{"id":"SP1","name":"s","type":"AO","value":"1"}])").json()["status"],
            "success");
  const Headers mobile_token = {{"Authorization", "Bearer " + mobile_settings_.token()}};
  const std::string write = R"({"type":"AO","id":"SP1","value":5})";
  // The refusals below must come from this setting, so the test stops if control is already
  // allowed at the start.
  ASSERT_FALSE(web_settings_.allow_control());
  EXPECT_EQ(call(mobile_, "POST", "/api/control", write, mobile_token).json(),
            (json{{"status", "error"}, {"message", http::kWebControlRefusedText}}));
  // The operator has the control permission and is refused all the same: the setting overrules
  // what the account may do.
  EXPECT_EQ(call(web_, "POST", "/api/control", write, bearer(tokens_["operator"])).json()["message"],
            http::kWebControlRefusedText);
  EXPECT_EQ(call(loopback_, "GET", "/api/tags").json()["AO"]["SP1"]["value"], "1");

  // The servers keep running, so the change has to count from the next request on.
  ASSERT_TRUE(web_settings_.update([](WebServerValues& v) { v.allow_control = true; }).ok());
  struct Case {
    std::uint16_t port;
    Headers headers;
    const char* user;
  };
  // The last three cases show the order in which the loopback looks for a name: first the
  // session's user, then the X-User-Id header, then kLoopbackClientUser when neither is there.
  const Case cases[] = {
      {mobile_, mobile_token, "mobile@127.0.0.1"},
      {web_, bearer(tokens_["operator"]), "operator"},
      // A session shown on the loopback API names its user over the header.
      {loopback_, {{"Authorization", "Bearer " + tokens_["admin"]}, {"X-User-Id", "someone"}}, "admin"},
      {loopback_, {{"X-User-Id", "desk"}}, "desk"},
      {loopback_, {}, kLoopbackClientUser},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.port, "POST", "/api/control", write, c.headers).json()["status"], "success") << c.user;
  }
  // A multiset ignores the order of the rows but counts them. Five writes went through, so exactly
  // five names are wanted; a row for one of the two refused attempts would make the sets differ.
  std::multiset<std::string> named;
  const json logs = call(loopback_, "GET", "/api/control-logs").json();
  for (const auto& row : logs["logs"]) named.insert(row["user_id"]);
  std::multiset<std::string> want;
  for (const auto& c : cases) want.insert(c.user);
  EXPECT_EQ(named, want);
}

// A page of another site in the operator's browser sends a form post to the loopback API.
TEST_F(ServedPermissions, AForeignPageCommandsNothingThroughTheLoopbackApi) {
  const std::string token = mobile_settings_.token();
  // A browser puts the address of the sending page into Origin when it posts to another site, and
  // that is what sets this request apart.
  const Headers evil = {{"Origin", "http://evil.example"}};
  // (Routes that reach devices are left out: before this rule a passing case would broadcast.)
  for (const char* path : {"/api/mobile-server/token", "/api/web-server/stop", "/api/mobile-server/stop"}) {
    EXPECT_EQ(call(loopback_, "POST", path, "", evil).status, 403) << path;
  }
  // A 403 alone would not show that nothing ran before the answer, so the token must be unchanged
  // and both servers must still listen.
  EXPECT_EQ(mobile_settings_.token(), token);
  EXPECT_TRUE(servers_->web_state().listening);
  EXPECT_TRUE(servers_->mobile_state().listening);
}

// Changing an account ends its open sessions: the old token gives 401, as if it had never been
// issued, and not 403. The password stays the same, so a new login works, and its session has the
// reduced rights: the tag write that an operator with control may do is now answered with 403.
TEST_F(ServedPermissions, AChangedAccountLogsInAgain) {
  ASSERT_EQ(call(web_, "PUT", "/api/users/operator", R"({"permissions":{"monitoring":true}})",
                 bearer(tokens_["admin"])).json()["status"], "success");
  EXPECT_EQ(call(web_, "GET", "/api/tags", "", bearer(tokens_["operator"])).status, 401);
  const std::string fresh = login(web_, "operator", "o-pass");
  EXPECT_EQ(call(web_, "POST", "/api/tags/write", R"({"tag_name":"x","value":1})", bearer(fresh)).status, 403);
}

}  // namespace
}  // namespace tavrix::server::accounts
