/*
 * Exercises the maintenance routes through the in-process router: reading project files, emptying
 * the history tables, vacuuming and the routes that merely acknowledge. Requests go through the
 * helpers of ProjectTest, or are built by hand where the server type or session matters, and the
 * JSON reply is compared with the expected text. The history tests also use pool_ to plant rows in
 * the database the route works on and to count what is left. Files and rows must be in place
 * before the request is sent.
 */
#include "project/maintenance.h"

#include "project_fixture.h"
#include "database/sql_identifier.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using MaintenanceTest = ProjectTest;
using database::quote_identifier;

TEST_F(MaintenanceTest, ProjectFileServesOnlyProjectFileTypesFromItsFolder) {
  write_text(served_folder() / "pages.spg", "[\"pages\"]");
  write_text(served_folder() / "alarms.alrm", "[]");
  write_text(served_folder() / "config.json", "{}");
  // These two bytes are not valid UTF-8. The file exists and its type is allowed, yet the reply
  // expected below is the same "File not found" as for a missing file.
  write_text(served_folder() / "broken.stg", "\xff\xfe");
  // Lies one level above the served folder, so "../secret.spg" would reach it if the directory
  // part of the name were kept.
  write_text(home_.root() / "secret.spg", "outside");
  struct Case { std::string query; json want; };
  const json not_allowed = {{"status", "error"}, {"message", kFileTypeNotAllowedText}};
  // The type is checked on the last path component, with case mattering: "Pages.SPG" is refused,
  // and so is ".spg", which has no stem. "pages.spg/" ends in an empty component and is refused
  // too. Both slash and backslash separate, so "..\x\pages.spg" is reduced to "pages.spg" and
  // served.
  const Case cases[] = {
      {"?name=pages.spg", {{"status", "success"}, {"content", "[\"pages\"]"}}},
      {"?name=alarms.alrm", {{"status", "success"}, {"content", "[]"}}},
      {"", {{"status", "error"}, {"message", kMissingNameText}}},
      {"?name=", {{"status", "error"}, {"message", kMissingNameText}}},
      {"?name=config.json", not_allowed},
      {"?name=Pages.SPG", not_allowed},
      {"?name=pages", not_allowed},
      {"?name=.spg", not_allowed},
      {"?name=pages.spg%2F", not_allowed},
      // Only the last component counts: nothing outside the folder is reachable.
      {"?name=..%2Fsecret.spg", {{"status", "error"}, {"message", "File not found: secret.spg"}}},
      {"?name=..%5Cx%5Cpages.spg", {{"status", "success"}, {"content", "[\"pages\"]"}}},
      {"?name=%2Fetc%2Fpages.spg", {{"status", "success"}, {"content", "[\"pages\"]"}}},
      {"?name=report.srp", {{"status", "error"}, {"message", "File not found: report.srp"}}},
      {"?name=broken.stg", {{"status", "error"}, {"message", "File not found: broken.stg"}}},
  };
  for (const auto& c : cases) {
    const http::Response reply = dispatch(http::Method::kGet, "/api/project-file" + c.query);
    // Errors also come back with HTTP status 200; the outcome is carried by the "status" member of
    // the body.
    EXPECT_EQ(reply.status, 200) << c.query;
    EXPECT_EQ(json::parse(reply.body), c.want) << c.query;
  }
}

TEST_F(MaintenanceTest, ProjectSettingsFileIsServedOnlyToTheLoopbackAndAnAdministrator) {
  write_text(served_folder() / "pages.spg", "[]");
  write_text(served_folder() / "config.scf", R"({"restapiConfig":[{"token":"Bearer SECRET"}]})");
  struct Case { const char* who; http::ServerType server; bool admin; const char* name; bool served; };
  const Case cases[] = {
      {"desktop window", http::ServerType::kLoopback, false, "config.scf", true},
      {"administrator's browser", http::ServerType::kWeb, true, "config.scf", true},
      {"operator's browser", http::ServerType::kWeb, false, "config.scf", false},
      {"operator's browser, path form", http::ServerType::kWeb, false, "x%2Fconfig.scf", false},
      {"mobile client", http::ServerType::kMobile, false, "config.scf", false},
      {"operator's browser", http::ServerType::kWeb, false, "pages.spg", true},
  };
  for (const auto& c : cases) {
    // Built by hand because dispatch() in the fixture sets neither server_type nor admin_session.
    http::Request request;
    request.path = "/api/project-file";
    request.raw_query = std::string("name=") + c.name;
    request.server_type = c.server;
    request.admin_session = c.admin;
    const json reply = json::parse(router_.dispatch(request).body);
    if (c.served) {
      EXPECT_EQ(reply["status"], "success") << c.who << " " << c.name;
    } else {
      // A refusal reads exactly like that for a disallowed file type, so the reply does not reveal
      // that the file exists.
      EXPECT_EQ(reply, (json{{"status", "error"}, {"message", kFileTypeNotAllowedText}})) << c.who << " " << c.name;
    }
  }
}

class CleanHistoryTest : public ProjectTest {
 protected:
  // Must return void because ASSERT_TRUE needs it. A failure leaves this helper but not the
  // calling test, which carries on with the failure recorded.
  void exec(const std::string& sql) {
    auto done = pool_.read_pool()->execute(sql);
    ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
  }
  std::int64_t count(const std::string& table) {
    auto rows = pool_.read_pool()->query("SELECT COUNT(*) FROM " + quote_identifier(table));
    // -1 matches no expected count, so a missing table fails a check for 0 instead of passing as
    // empty.
    if (!rows.ok()) return -1;
    return std::get<std::int64_t>(rows->front().front());
  }
};

TEST_F(CleanHistoryTest, EmptiesEveryHistoryTableAndLeavesTheRest) {
  // A planted name that would end the statement if it were spliced in unquoted.
  const std::string planted = "tag_history_x\"; DROP TABLE tags; --";
  const std::vector<std::string> history = {"tag_history_2026_01", "tag_history_2026_02", "tag_history_legacy",
                                            "tag_history", planted};
  for (const auto& table : history) {
    exec("CREATE TABLE " + quote_identifier(table) + " (tag_id TEXT, value REAL)");
    exec("INSERT INTO " + quote_identifier(table) + " VALUES ('t1', 1.5)");
  }
  exec("CREATE TABLE tag_historyless (v INTEGER)");  // not matched by the pattern
  exec("INSERT INTO tag_historyless VALUES (1)");
  exec("INSERT INTO alarm_history (tag_id, message) VALUES ('t1', 'high')");
  exec("INSERT INTO audit_log (action) VALUES ('login')");
  exec("INSERT INTO tags (id, name, type, value) VALUES ('t1', 't1', 'AI', '42')");
  exec("INSERT INTO configs (key, value) VALUES ('k', 'v')");
  // Taken as a baseline after the insert, so the check does not depend on how many rows the
  // database started with.
  const std::int64_t configs = count("configs");

  EXPECT_EQ(post("/api/clean-history", R"({"path": "/ignored"})"),
            (json{{"status", "success"}, {"message", kHistoryCleanedText}}));
  for (const auto& table : history) EXPECT_EQ(count(table), 0) << table;
  // Zero also proves that the tables still exist: had they been dropped, count() would give -1.
  for (const char* table : {"alarm_history", "audit_log"}) EXPECT_EQ(count(table), 0) << table;
  for (const char* table : {"tags", "tag_historyless"}) EXPECT_EQ(count(table), 1) << table;
  EXPECT_EQ(count("configs"), configs);
  auto value = pool_.read_pool()->query("SELECT value FROM tags WHERE id = 't1'");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(std::get<std::string>(value->front().front()), "42");
}

TEST_F(CleanHistoryTest, AFailedStatementIsReportedAndTheOthersStillRun) {
  exec("CREATE TABLE tag_history_2026_03 (v INTEGER)");
  exec("INSERT INTO tag_history_2026_03 VALUES (1)");
  exec("INSERT INTO alarm_history (tag_id) VALUES ('t1')");
  // Makes one of the cleaning statements fail while the tables around it stay usable.
  exec("DROP TABLE audit_log");
  const json reply = post("/api/clean-history", R"({})");
  EXPECT_EQ(reply["status"], "error");
  const std::string message = reply["message"];
  // rfind with position 0 tests for a prefix. The rest of the message must name the failing table
  // together with SQLite's reason.
  EXPECT_EQ(message.rfind(kHistoryCleanFailedText, 0), 0u) << message;
  EXPECT_NE(message.find("audit_log: no such table"), std::string::npos) << message;
  // The rows are gone although the reply is an error, so one failure neither stops the other
  // deletions nor rolls them back.
  EXPECT_EQ(count("tag_history_2026_03"), 0);
  EXPECT_EQ(count("alarm_history"), 0);
}

TEST_F(MaintenanceTest, VacuumAndTheAcknowledgingRoutes) {
  EXPECT_EQ(post("/api/vacuum-db"), (json{{"status", "success"}, {"message", kVacuumDoneText}}));
  EXPECT_EQ(post("/api/close-project", "{}"), (json{{"status", "success"}, {"message", kConnectionsClosedText}}));
  EXPECT_EQ(post("/api/shutdown"), (json{{"status", "success"}}));
  // Nothing was closed.
  EXPECT_TRUE(pool_.read_pool()->query("SELECT COUNT(*) FROM tags").ok());
}

}  // namespace
}  // namespace tavrix::project::testing
