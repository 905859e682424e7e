// The acknowledgement routes over real HTTP on an ephemeral port: what a browser acknowledges is
// stored as the shell's commands store it.
#include "engines/alarm/alarm_history_routes.h"

#include <nlohmann/json.hpp>

#include "engines/alarm/alarm_fixture.h"
#include "http/router.h"
#include "http/server.h"
#include "testing/http_client.h"

namespace tavrix::engines::alarm {
namespace {

using nlohmann::json;

// Fixture that runs the alarm history routes on a live server over the test database, so the tests
// see the HTTP answer and the stored rows together.
class AlarmHistoryRoutes : public tavrix::engines::testing::EnginesTest {
 protected:
  // Port 0 makes the system pick a free port, which is why post() asks the server for its port. Of
  // the four rows only 'b' is already cleared; T1 has one open row and T2 has two, so the tests
  // can tell acknowledging by id, by tag and for the whole table apart.
  void SetUp() override {
    EnginesTest::SetUp();
    auto router = std::make_shared<http::Router>();
    register_alarm_history_routes(*router, shared_);
    http::ServerOptions options;
    options.port = 0;
    server_ = std::make_unique<http::Server>(options, router);
    ASSERT_TRUE(server_->start().ok());
    add_tag("T1", "Boiler");
    add_tag("T2", "Pump");
    exec("INSERT INTO alarm_history (start_time, tag_id, message, priority, status, ack) VALUES "
         "('2024-05-02 08:00:00', 'T1', 'a', '경고', 'Active', 0), "
         "('2024-05-02 08:00:01', 'T1', 'b', '경고', 'Cleared', 0), "
         "('2024-05-02 08:00:02', 'T2', 'c', '경고', 'Active', 0), "
         "('2024-05-02 08:00:03', 'T2', 'd', '경고', 'Active', 0)");
  }

  json post(const std::string& path, const std::string& body) {
    tavrix::testing::HttpRequest r;
    r.method = "POST";
    r.path = path;
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = body;
    return tavrix::testing::http_request(server_->port(), r).json();
  }
  std::int64_t acked() { return count("SELECT COUNT(*) FROM alarm_history WHERE ack = 1"); }
  // Returns the ack column itself instead of a count of rows. It relies on each seeded row having
  // a different message.
  std::int64_t acked(const std::string& message) {
    return count("SELECT ack FROM alarm_history WHERE message = '" + message + "'");
  }

  std::unique_ptr<http::Server> server_;
};

const json kSuccess{{"status", "success"}};

// Id 2 is the second seeded row, 'b', which is cleared: an id reaches its row whatever the status.
// The total of 1 shows that no other row was touched.
TEST_F(AlarmHistoryRoutes, ARowIsAcknowledgedByItsId) {
  EXPECT_EQ(post(kAlarmAckPath, R"({"id":2})"), kSuccess);
  EXPECT_EQ(acked("b"), 1);
  EXPECT_EQ(acked(), 1);
}

TEST_F(AlarmHistoryRoutes, ATagAcknowledgesItsOpenRowsByIdOrName) {
  EXPECT_EQ(post(kAlarmAckPath, R"({"tagId":"T1"})"), kSuccess);
  EXPECT_EQ(acked("a"), 1);
  EXPECT_EQ(acked("b"), 0) << "a cleared row stays as it was";
  EXPECT_EQ(post(kAlarmAckPath, R"({"tagId":"Pump"})"), kSuccess);
  EXPECT_EQ(acked("c"), 1);
  EXPECT_EQ(acked("d"), 1);
}

// The total of 4 includes the cleared row 'b', which an acknowledgement by tag leaves alone.
TEST_F(AlarmHistoryRoutes, AckAllAcknowledgesEveryRow) {
  EXPECT_EQ(post(kAlarmAckAllPath, "{}"), kSuccess);
  EXPECT_EQ(acked(), 4);
}

TEST_F(AlarmHistoryRoutes, AnAckWithoutATargetChangesNothing) {
  EXPECT_EQ(post(kAlarmAckPath, "{}"), (json{{"status", "error"}, {"message", kAlarmAckNeedsTargetText}}));
  EXPECT_EQ(acked(), 0);
}

}  // namespace
}  // namespace tavrix::engines::alarm
