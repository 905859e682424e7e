/*
 * Drives the control and feedback routes end to end and checks what a write leaves behind in four
 * places: the reply, the tags table, the value cache and the audit log. The fixture registers the
 * routes with its own write list, connector, short REST timeout and a switchable gate, then posts
 * either straight into the router or through real servers on loopback ports. A Modbus server
 * stands in for a device, and a listener that never answers holds a write open while the project
 * is switched. Refused and failed writes are checked as closely as successful ones, since they
 * must change nothing.
 */
#include "tags/control/control_routes.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

#include "database/audit_log.h"
#include "database/init_database.h"
#include "database/schema.h"
#include "core/number_text.h"
#include "devices/modbus/modbus_routes.h"
#include "http/server.h"
#include "tags/control/control_target.h"
#include "tags/tags_fixture.h"
#include "testing/eventually.h"
#include "testing/loopback_port.h"
#include "testing/modbus_slave.h"

namespace tavrix::tags::control {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using tags::testing::cat;

// A TCP listener that takes connections and never answers them.
class MuteListener {
 public:
  // fd_ and port_ are set before the thread starts, because the thread reads fd_ at once and has
  // no other signal that it is ready.
  MuteListener() {
    const tavrix::testing::LoopbackListener l = tavrix::testing::listen_on_loopback(8);
    fd_ = l.fd;
    port_ = l.port;
    thread_ = std::thread([this] {
      while (true) {
        // Blocks until a client connects or the destructor shuts the listening socket down; the
        // error returned then ends the loop.
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        // Covers a connection that was taken just as the destructor began: it is closed here and
        // not counted.
        if (stop_) {
          ::close(c);
          return;
        }
        // The descriptor is kept open on purpose. Closing it would give the client an immediate
        // end of stream, and its request would fail at once rather than wait for its timeout.
        accepted_.push_back(c);
        ++count_;
      }
    });
  }
  // The order matters: the flag first, then the shutdown that wakes accept, then the join, and the
  // close last. Closing before the join could let the system hand the same descriptor number to
  // another socket while the thread still uses it.
  ~MuteListener() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
    for (int c : accepted_) ::close(c);
  }
  std::uint16_t port() const { return port_; }
  std::size_t accepted() const { return count_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  // Counted apart from the vector so that a test can poll it from its own thread while the
  // listener thread appends.
  std::atomic<std::size_t> count_{0};
  // Needs no lock: the listener thread alone appends, and the destructor reads it only after the
  // join.
  std::vector<int> accepted_;
  std::thread thread_;
};

class ControlRoutesTest : public tags::testing::TagsTest {
 protected:
  // The options hold pointers to writes_ and connector_, and the gate captures this, so the
  // registered routes may be called only while the fixture lives.
  void SetUp() override {
    TagsTest::SetUp();
    ControlOptions options;
    options.modbus = {&writes_, &connector_};
    // Bounds a REST write to a source that does not answer. The project switch test relies on it:
    // without a limit, the write and the switch waiting for it could hang.
    options.rest.total_timeout = 300ms;
    // The gate is a callback and not a fixed flag, so a test can open and close it after the
    // routes are registered.
    options.web_control_allowed = [this] { return allow_control_.load(); };
    register_control_routes(*router_, shared_, cache_, options);
  }

  // The row starts with the text '7', which no write in these tests sends for it, so a '7' read
  // back later means the row was left alone. A missing write_expr is stored as NULL, not as empty
  // text.
  void add_tag(const std::string& id, const std::string& address, const std::string& type = "AO",
               std::optional<std::string> write_expr = std::nullopt, database::Value scale = 1.0) {
    exec("INSERT INTO tags (id, name, type, address, write_expr, scale, value) VALUES (?, ?, ?, ?, ?, ?, '7')",
         {id, id, type, address, write_expr ? database::Value(*write_expr) : database::Value(nullptr), scale});
  }
  // Gives nothing for a failed query, an absent row and a value that is not text alike; a test
  // that needs to know which must query for itself.
  std::optional<std::string> stored_value(const std::string& id) {
    auto rows = pool_.query("SELECT value FROM tags WHERE id = ?", {id});
    if (!rows || rows->empty()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&rows->front().front())) return *s;
    return std::nullopt;
  }
  // Expects status 200 for failures too, because the control path reports them in the body's
  // "status" field. A body that is rejected before that path has to go through dispatch() instead.
  json post(const std::string& path, const json& body) {
    auto res = dispatch(http::Method::kPost, path, body.dump());
    EXPECT_EQ(res.status, 200) << res.body;
    return json::parse(res.body);
  }
  // Port 0 lets the system choose a free port, so several servers can run side by side. They share
  // one router, which leaves the server type as the only difference between them.
  std::unique_ptr<http::Server> serve(http::ServerType type) {
    http::ServerOptions options;
    options.port = 0;
    options.server_type = type;
    options.host_rule = {};
    auto server = std::make_unique<http::Server>(options, router_);
    EXPECT_TRUE(server->start().ok());
    return server;
  }

  devices::modbus::PendingWriteList writes_;
  devices::modbus::LibmodbusConnector connector_;
  // Starts closed, and is atomic because a server may read it on another thread while the test
  // sets it.
  std::atomic<bool> allow_control_{false};
};

TEST_F(ControlRoutesTest, TheNetworkServersAreGatedAndOnlyForControl) {
  add_tag("V1", "virtual");
  auto loopback = serve(http::ServerType::kLoopback);
  auto web = serve(http::ServerType::kWeb);
  auto mobile = serve(http::ServerType::kMobile);
  struct Case {
    http::Server* server;
    bool allow;
    const char* path;
    double value;
    bool refused;
  };
  // The rows run in order against one tag, and each sends a different value, so a leftover from an
  // earlier row can't pass for a new write. The fifth row, for example, is refused and must leave
  // the "4" of the fourth.
  const Case cases[] = {
      {web.get(), false, "/api/control", 1, true},
      {web.get(), false, "/api/control-feedback", 2, false},  // feedback has no gate
      {web.get(), true, "/api/control", 3, false},
      {loopback.get(), false, "/api/control", 4, false},
      {mobile.get(), false, "/api/control", 5, true},  // a mobile client is a client from the network too
      {mobile.get(), true, "/api/control", 6, false},
  };
  for (const auto& c : cases) {
    allow_control_ = c.allow;
    ::tavrix::testing::HttpRequest req;
    req.method = "POST";
    req.path = c.path;
    req.body = json{{"tag_group", "AO"}, {"id", "V1"}, {"value", c.value}}.dump();
    req.headers = {{"Content-Type", "application/json"}, {"Content-Length", std::to_string(req.body.size())}};
    // Taken anew for each row, since the accepted rows before it have changed both places.
    const auto stored_before = stored_value("V1");
    const auto cached_before = cache_.get("V1");
    const auto reply = ::tavrix::testing::http_request(c.server->port(), req);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const std::string where = cat(std::to_string(static_cast<int>(c.server->options().server_type)), c.path);
    if (c.refused) {
      EXPECT_EQ(reply.json(), (json{{"status", "error"}, {"message", http::kWebControlRefusedText}})) << where;
      EXPECT_EQ(stored_value("V1"), stored_before) << where;
      EXPECT_EQ(cache_.get("V1"), cached_before) << where;
    } else {
      EXPECT_EQ(reply.json(), (json{{"status", "success"}})) << where;
      EXPECT_EQ(stored_value("V1"), core::shortest_decimal(c.value)) << where;
      EXPECT_EQ(cache_.get("V1"), c.value) << where;
    }
  }
}

// No port is configured here, yet the writes succeed: these addresses yield no register to write
// to, so the value goes to the table and cache alone. With scale 10, 50 is stored as "5"; with
// "x*10", 2 is stored as "20" and the scale of 4 is ignored; a scale of 0 leaves -1 as it is.
TEST_F(ControlRoutesTest, StoreOnlyWritesKeepTheControlValueInTableAndCache) {
  struct Case {
    const char* address;
    std::optional<std::string> write_expr;
    double scale;
    json body;
    const char* stored;
  };
  const Case cases[] = {
      {"abc", std::nullopt, 10, {{"tag_group", "AO"}, {"id", "T"}, {"value", 50}}, "5"},
      {"0", "x*10", 4, {{"type", "GENERIC"}, {"id", "T"}, {"value", 2}}, "20"},  // the logic engine's form
      {"-3", std::nullopt, 1, {{"type", "AO"}, {"id", "T"}, {"value", 2.5}}, "2.5"},
      {"x:virtual", std::nullopt, 0, {{"type", "AO"}, {"id", "T"}, {"value", -1}}, "-1"},
  };
  for (const auto& c : cases) {
    exec("DELETE FROM tags");
    add_tag("T", c.address, "AO", c.write_expr, c.scale);
    EXPECT_EQ(post("/api/control", c.body), (json{{"status", "success"}})) << c.address;
    EXPECT_EQ(stored_value("T"), c.stored) << c.address;
    // The cache must hold the number that the stored text parses to, so the engines and the table
    // agree.
    EXPECT_EQ(cache_.get("T"), core::parse_f64(c.stored)) << c.address;
  }
  // Feedback stores the value as posted: no expression, no scale.
  exec("DELETE FROM tags");
  // Control would turn this 3 into 30 through the expression; feedback must store "3".
  add_tag("T", "abc", "AO", "x*10", 10.0);
  EXPECT_EQ(post("/api/control-feedback", {{"tag_group", "AO"}, {"id", "T"}, {"value", 3}}), (json{{"status", "success"}}));
  EXPECT_EQ(stored_value("T"), "3");
  // An id no tag has: nothing to update, but the engines see it.
  EXPECT_EQ(post("/api/control-feedback", {{"tag_group", "AO"}, {"id", "nobody"}, {"value", 4}}),
            (json{{"status", "success"}}));
  EXPECT_EQ(cache_.get("nobody"), 4);
}

TEST_F(ControlRoutesTest, EachWriteThatWentThroughLeavesOneControlRowWithItsUser) {
  add_tag("T", "abc", "AO");
  // Seeds the value that the first audit row must report as prev_value. The second row's
  // prev_value is then 9, which shows that the first write reached the cache.
  cache_.insert("T", 7);
  // Builds the request by hand because post() has no way to name a user, and the audit row takes
  // its user_id from the request.
  auto post_as = [&](const std::string& path, const std::string& user, const json& body) {
    http::Request req;
    req.method = http::Method::kPost;
    req.path = path;
    req.body = body.dump();
    req.headers.emplace_back("content-type", "application/json");
    req.peer_address = "127.0.0.1";
    req.user = user;
    return json::parse(router_->dispatch(req).body);
  };
  EXPECT_EQ(post_as("/api/control", "kim", {{"tag_group", "AO"}, {"id", "T"}, {"value", 9}})["status"], "success");
  EXPECT_EQ(post_as("/api/control-feedback", "lee", {{"tag_group", "AO"}, {"id", "T"}, {"value", 3}})["status"],
            "success");
  // A refused write (not finite after scaling is refused elsewhere; an unknown tag here) leaves no row.
  EXPECT_EQ(post_as("/api/control", "kim", {{"tag_group", "AO"}, {"id", "nobody"}, {"value", 1}})["status"], "error");

  auto rows = database::read_audit_rows(pool_, {database::kAuditControl}, 10);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  std::map<std::string, json> by_user;
  // Keying by user makes the check independent of row order. The size check above has to come
  // first, as two rows of one user would merge here.
  for (const auto& r : *rows) by_user[r.user_id] = r.details;
  EXPECT_EQ(by_user["kim"], (json{{"tag_type", "AO"}, {"tag_id", "T"}, {"prev_value", 7.0}, {"new_value", 9.0},
                                  {"feedback", false}}));
  EXPECT_EQ(by_user["lee"], (json{{"tag_type", "AO"}, {"tag_id", "T"}, {"prev_value", 9.0}, {"new_value", 3.0},
                                  {"feedback", true}}));
}

TEST_F(ControlRoutesTest, TheControlRowKeepsTheValueTheDeviceNowHoldsAndARefusalNone) {
  // Register 40001 is holding(0) on the device and 40002 is holding(1). The value 12.7 is rounded
  // to 13, and 2.57 becomes 25.7 through the expression and then 26; the audit rows must carry
  // those rounded numbers, not the requested ones.
  tavrix::testing::LibmodbusServer device(100);
  exec("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp'), ('tcpConfig', ?)",
       {json{{"ip", "127.0.0.1"}, {"port", device.port()}, {"slaveId", 1}}.dump()});
  add_tag("R", "40001");
  add_tag("D", "40002", "AO", "x * 10");
  EXPECT_EQ(post("/api/control", {{"type", "AO"}, {"id", "R"}, {"value", 12.7}}), (json{{"status", "success"}}));
  EXPECT_EQ(device.holding(0), 13);
  EXPECT_EQ(post("/api/control", {{"type", "AO"}, {"id", "D"}, {"value", 2.57}}), (json{{"status", "success"}}));
  EXPECT_EQ(device.holding(1), 26);
  EXPECT_EQ(post("/api/control", {{"type", "AO"}, {"id", "R"}, {"value", 70000}}),
            (json{{"status", "error"},
                  {"message", "Modbus write refused: tag 'R' is Int16 and holds -32768 to 32767, not 70000"}}));
  // The refusal of 70000 comes before anything is sent, so the register still holds the 13 of the
  // first write.
  EXPECT_EQ(device.holding(0), 13);

  auto rows = database::read_audit_rows(pool_, {database::kAuditControl}, 10);
  ASSERT_TRUE(rows);
  std::map<std::string, json> by_tag;
  for (const auto& r : *rows) by_tag[r.details["tag_id"].get<std::string>()] = r.details["new_value"];
  EXPECT_EQ(by_tag, (std::map<std::string, json>{{"R", 13.0}, {"D", 26.0}}));
}

TEST_F(ControlRoutesTest, FailuresAreAnsweredAsErrorsAndStoreNothing) {
  add_tag("T", "abc");
  // Dividing 1e300 by this scale gives about 1e610, beyond the largest double of about 1.8e308, so
  // the result is infinite and must be refused.
  add_tag("HUGE", "abc", "AO", std::nullopt, 1e-310);
  add_tag("RW", "40001");  // no Modbus port configured
  EXPECT_EQ(post("/api/control", {{"type", "AO"}, {"id", "missing"}, {"value", 1}}),
            (json{{"status", "error"}, {"message", kTagNotFoundText}}));
  EXPECT_EQ(post("/api/control", {{"type", "AO"}, {"id", "HUGE"}, {"value", 1e300}}),
            (json{{"status", "error"}, {"message", kNonFiniteValueText}}));
  EXPECT_EQ(post("/api/control", {{"type", "AO"}, {"id", "RW"}, {"value", 1}}),
            (json{{"status", "error"}, {"message", kNoModbusPortText}}));

  // Makes updates fail inside the database while inserts and reads still work, so the failure
  // arises at the store step itself. The trigger's text must come through in the reply.
  exec("CREATE TRIGGER no_writes BEFORE UPDATE ON tags BEGIN SELECT RAISE(ABORT, 'tags are read-only'); END");
  for (const char* path : {"/api/control", "/api/control-feedback"}) {
    const json reply = post(path, {{"type", "AO"}, {"id", "T"}, {"value", 9}});
    EXPECT_EQ(reply["status"], "error") << path;
    EXPECT_NE(reply["message"].get<std::string>().find("tags are read-only"), std::string::npos) << reply;
  }
  EXPECT_EQ(stored_value("T"), "7");
  // The cache stays empty for a write the table refused, so the engines don't act on a value that
  // was not stored.
  EXPECT_FALSE(cache_.get("T"));
  EXPECT_FALSE(cache_.get("HUGE"));

  // A body that is no ControlPayload never reaches the control path.
  EXPECT_NE(dispatch(http::Method::kPost, "/api/control", R"({"id":"T","value":"1"})").status, 200);
}

TEST_F(ControlRoutesTest, AProjectSwitchWaitsForAWriteInProgressAndBothFinish) {
  MuteListener source;
  exec("INSERT INTO configs (key, value) VALUES ('commType', 'restapi'), ('restapiConfig', ?)",
       {json{{"endpointUrl", cat("http://127.0.0.1:", std::to_string(source.port()))}}.dump()});
  add_tag("T", "40001");

  json reply;
  // Runs on its own thread because the post blocks until the REST timeout. reply is read only
  // after the join, so it needs no lock.
  std::thread write([&] { reply = post("/api/control", {{"type", "AO"}, {"id", "T"}, {"value", 1}}); });
  // Once the listener has taken the connection, the write is known to be under way; swapping
  // sooner could miss the overlap this test is about.
  ASSERT_TRUE(::tavrix::testing::eventually([&] { return source.accepted() >= 1; }));
  // The write holds the read guard while it waits; the switch waits for it, then goes through.
  auto other = database::Pool::create((home_.root() / "other.db").string());
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE(database::prepare_schema(*other).ok());
  shared_.swap(*other);
  write.join();
  EXPECT_EQ(reply["status"], "error");
  // rfind with position 0 tests for a prefix only; what follows it is the cause of the failure and
  // is left open.
  EXPECT_EQ(reply["message"].get<std::string>().rfind("REST API 전송 실패: ", 0), 0u) << reply;
  EXPECT_EQ(shared_.read_pool()->path(), other->path());
}

}  // namespace
}  // namespace tavrix::tags::control
