// The schedule routes over real HTTP on an ephemeral port.
#include "engines/schedule/schedule_routes.h"

#include <gtest/gtest.h>

#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "engines/schedule/schedule_texts.h"
#include "http/router.h"
#include "http/server.h"
#include "testing/http_client.h"

namespace tavrix::engines::schedule {
namespace {

using nlohmann::json;
using tavrix::testing::HttpReply;

// The tests reach one database by two ways: the routes work through shared_, while the test reads
// and alters rows directly through pool_, so a reply can be checked against what was really
// stored.
class ScheduleRoutesTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    pool_ = open_ok();
    // pool_ stays usable after this call; stored() and the tests go on running statements through
    // it.
    shared_.swap(pool_);
    auto router = std::make_shared<http::Router>();
    register_schedule_routes(*router, shared_);
    http::ServerOptions options;
    // Port 0 lets the system pick a free port, so send() has to ask server_->port(), which is
    // known once start() has succeeded.
    options.port = 0;
    server_ = std::make_unique<http::Server>(options, router);
    ASSERT_TRUE(server_->start().ok());
  }

  HttpReply send(const std::string& method, const std::string& path, const std::string& body = {}) {
    tavrix::testing::HttpRequest r;
    r.method = method;
    r.path = path;
    // A request without a body, such as a GET or DELETE here, goes out without a Content-Type.
    if (!body.empty()) {
      r.headers.emplace_back("Content-Type", "application/json");
      r.body = body;
    }
    return tavrix::testing::http_request(server_->port(), r);
  }

  std::optional<std::string> stored(const std::string& sql) { return text_of(pool_, sql); }

  // Members are destroyed in reverse order, so server_ goes first, while the shared_ its routes
  // were registered with still exists.
  database::Pool pool_;
  database::SwappableDbPool shared_;
  std::unique_ptr<http::Server> server_;
};

TEST_F(ScheduleRoutesTest, SaveStoresCompactSortedDataAndReplaces) {
  EXPECT_EQ(send("POST", kSchedulePath, R"({"id":"T1","data":{"inverted":false, "grid":[[false]]}})").json(),
            json({{"status", "success"}}));
  // The body named "inverted" before "grid" and held a space; the stored text has its keys in
  // sorted order and no spaces.
  EXPECT_EQ(stored("SELECT data FROM schedules WHERE id = 'T1'"), R"({"grid":[[false]],"inverted":false})");
  EXPECT_EQ(stored("SELECT enabled FROM schedules WHERE id = 'T1'"), "1");
  // The same id again changes the row. Data may be a bare JSON string, which is stored with its
  // quotes.
  send("POST", kSchedulePath, R"({"id":"T1","data":"text","enabled":false})");
  EXPECT_EQ(stored("SELECT data FROM schedules WHERE id = 'T1'"), R"("text")");
  EXPECT_EQ(stored("SELECT enabled FROM schedules WHERE id = 'T1'"), "0");
  send("POST", kSchedulePath, R"({"id":"T2","data":null})");
  // A null data is stored as an empty object, not as the text null.
  EXPECT_EQ(stored("SELECT data FROM schedules WHERE id = 'T2'"), "{}");
}

TEST_F(ScheduleRoutesTest, SaveRefusesMissingIdsAndBadBodies) {
  const json required = {{"status", "error"}, {"message", kIdRequiredText}};
  for (const char* body : {R"({})", R"({"id":""})", R"({"id":null,"data":{}})"})
    EXPECT_EQ(send("POST", kSchedulePath, body).json(), required) << body;
  // An id is a word of log lines and a path segment: no NUL, no line end, no other control.
  const json invalid = {{"status", "error"}, {"message", kInvalidIdText}};
  // These are raw strings, so the server receives the JSON escapes and sees the control characters
  // after decoding. U+0085 lies above the ASCII range, so a check for values below 0x20 would miss
  // it.
  for (const char* body : {R"({"id":"T\u0000x"})", R"({"id":"T\u0001"})", R"({"id":"T\n1"})", R"({"id":"T\u0085"})"})
    EXPECT_EQ(send("POST", kSchedulePath, body).json(), invalid) << body;
  // A body that parses but has an id of the wrong type gives 422; a body that does not parse gives
  // 400.
  EXPECT_EQ(send("POST", kSchedulePath, R"({"id":5})").status, 422);
  EXPECT_EQ(send("POST", kSchedulePath, "{").status, 400);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM schedules"), "0");
}

TEST_F(ScheduleRoutesTest, ReadsOneListsAllAndDeletesOnlyWhatExists) {
  EXPECT_EQ(send("GET", kSchedulesPath).json(), json({{"status", "success"}, {"schedules", json::array()}}));
  send("POST", kSchedulePath, R"({"id":"T1","data":{"grid":[]}})");
  send("POST", kSchedulePath, R"({"id":"T 2","enabled":false})");
  // Written straight into the table, because the save route stores JSON text only. Leaving out
  // enabled takes the column's default.
  ASSERT_TRUE(pool_.execute("INSERT INTO schedules (id, data) VALUES ('bad', 'not json')").ok());

  // The %20 in the path has to be decoded to find the id "T 2". Its data was never sent and reads
  // as an empty object.
  EXPECT_EQ(send("GET", "/api/schedule/T%202").json(),
            json({{"status", "success"}, {"schedule", {{"id", "T 2"}, {"data", json::object()}, {"enabled", false}}}}));
  const json list = send("GET", kSchedulesPath).json();
  ASSERT_EQ(list["schedules"].size(), 3u);
  // An entry of the list also has a name, here equal to the id, which the reply for a single
  // schedule lacks.
  EXPECT_EQ(list["schedules"][0], json({{"id", "T1"}, {"data", {{"grid", json::array()}}}, {"enabled", true}, {"name", "T1"}}));
  EXPECT_EQ(list["schedules"][2]["data"], json::object());  // stored text that is not JSON

  const json not_found = {{"status", kNotFoundStatus}, {"message", kNotFoundText}};
  EXPECT_EQ(send("GET", "/api/schedule/none").json(), not_found);
  EXPECT_EQ(send("DELETE", "/api/schedule/T1").json(), json({{"status", "success"}}));
  EXPECT_EQ(send("DELETE", "/api/schedule/T1").json(), not_found);
}

TEST_F(ScheduleRoutesTest, DatabaseFailuresAreAnsweredAsErrors) {
  // Without the table the statements of all four routes fail, although the database itself can
  // still be reached.
  ASSERT_TRUE(pool_.execute("DROP TABLE schedules").ok());
  struct Case {
    const char* method;
    const char* path;
    const char* body;
  };
  const Case cases[] = {{"POST", kSchedulePath, R"({"id":"T1"})"},
                        {"GET", "/api/schedule/T1", ""},
                        {"DELETE", "/api/schedule/T1", ""},
                        {"GET", kSchedulesPath, ""}};
  for (const auto& c : cases) {
    const json reply = send(c.method, c.path, c.body).json();
    EXPECT_EQ(reply["status"], "error") << c.method << " " << c.path;
    EXPECT_NE(reply["message"].get<std::string>().find("no such table"), std::string::npos) << reply;
  }
}

}  // namespace
}  // namespace tavrix::engines::schedule
