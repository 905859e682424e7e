/*
 * Checks the two log routes, which both read the audit_log table: access logs show LOGIN and
 * LOGOUT rows, control logs show CONTROL rows. Rows are written straight to the database and read
 * back over the loopback server, newest first.
 */
#include <gtest/gtest.h>

#include "database/audit_log.h"
#include "server/accounts_fixture.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;

class LogRoutes : public testing::AccountsTest {
 protected:
  // logs() needs the port in loopback_, which is set only once the servers run.
  void SetUp() override { start_servers(); }
  nlohmann::json logs(const std::string& path) {
    const auto reply = call(loopback_, "GET", path);
    EXPECT_EQ(reply.json()["status"], "success");
    return reply.json()["logs"];
  }
};

TEST_F(LogRoutes, AnswerThe500NewestOfTheirOwnActions) {
  EXPECT_EQ(logs("/api/access-logs"), nlohmann::json::array());
  for (int i = 0; i < 600; ++i) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "2026-01-01 %02d:%02d:%02d", i / 3600, (i / 60) % 60, i % 60);
    // Gives 200 rows of each action, one second apart, with CONTROL on i = 2, 5, ... 599.
    const char* action = i % 3 == 0 ? "LOGIN" : i % 3 == 1 ? "LOGOUT" : "CONTROL";
    ASSERT_TRUE(database::append_audit_row(db_, {"u" + std::to_string(i), action, std::nullopt,
                                                 {{"mode", "m"}, {"tag_id", "T"}}, std::string(stamp)})
                    .ok());
  }
  // These 600 logins are newer than the 400 access rows above, so they fill the limit of 500
  // alone.
  for (int i = 0; i < 600; ++i) {
    ASSERT_TRUE(database::append_audit_row(db_, {"late", "LOGIN", std::nullopt, {}, "2026-02-01 00:00:00"}).ok());
  }
  // The newest row of all, but its action belongs to neither log, so it must not take a place in
  // either.
  ASSERT_TRUE(db_.execute("INSERT INTO audit_log (timestamp, user_id, action, details) VALUES "
                          "('2026-03-01 00:00:00', 'x', 'EXPORT', '{}')")
                  .ok());
  const auto access = logs("/api/access-logs");
  ASSERT_EQ(access.size(), 500u);
  for (const auto& e : access) EXPECT_EQ(e["user_id"], "late");

  const auto control = logs("/api/control-logs?limit=20");
  // The limit=20 in the query has no effect: all 200 CONTROL rows come back.
  ASSERT_EQ(control.size(), 200u);
  EXPECT_EQ(control.front()["user_id"], "u599");  // newest first
  EXPECT_EQ(control.back()["user_id"], "u2");
  for (const auto& e : control) EXPECT_EQ(e.size(), 8u);
}

TEST_F(LogRoutes, ReadTheDetailsTheyKnowAndDefaultTheRest) {
  ASSERT_TRUE(db_.execute("INSERT INTO audit_log (timestamp, user_id, action, details) VALUES "
                          "('2026-01-01 00:00:01', 'op', 'CONTROL', '{\"tag_id\":\"T1\",\"prev_value\":1,\"new_value\":\"2\"}'),"
                          "('2026-01-01 00:00:02', NULL, 'LOGIN', 'not json'),"
                          "('2026-01-01 00:00:03', 'op', 'LOGOUT', '{\"mode\":3,\"isDesktop\":true,\"clientId\":\"c\"}')")
                  .ok());
  // prev_value and new_value keep their JSON types, the number 1 and the string "2".
  EXPECT_EQ(logs("/api/control-logs"), nlohmann::json::parse(R"([{"id":1,"timestamp":"2026-01-01 00:00:01",
      "user_id":"op","tag_type":"","tag_id":"T1","prev_value":1,"new_value":"2","feedback":false}])"));
  // Row 3 has a number as its mode, which reads as an empty text. Row 2 has details that are not
  // JSON and no user, and is still listed with defaults instead of being dropped.
  EXPECT_EQ(logs("/api/access-logs"), nlohmann::json::parse(R"([
      {"id":3,"timestamp":"2026-01-01 00:00:03","user_id":"op","action":"LOGOUT","mode":"","isDesktop":true,"clientId":"c"},
      {"id":2,"timestamp":"2026-01-01 00:00:02","user_id":"","action":"LOGIN","mode":"","isDesktop":false,"clientId":""}])"));
}

}  // namespace
}  // namespace tavrix::server::accounts
