/*
 * Exercises a control write to a REST source, from decoding the stored settings to keeping the
 * accepted value. The first test checks the helpers that work without a database or network: URL,
 * function code, body, status text and reply charset. The fixture tests then store settings in the
 * configs table and let rest_control_write load them and post to a RecordingServer on loopback.
 * The last test enters through logic_control, where an accepted value reaches the tags table and
 * the cache and a failed write leaves the cached value alone.
 */
#include "devices/rest/rest_control_write.h"

#include <gtest/gtest.h>

#include <mutex>

#include "core/tag_cache.h"
#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "database/token_protect.h"
#include "devices/modbus/peers.h"
#include "http/router.h"
#include "http/server.h"
#include "tags/control/logic_control.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;

// A local HTTP server that records each request and answers with the reply it was given.
class RecordingServer {
 public:
  RecordingServer() {
    auto router = std::make_shared<http::Router>();
    for (const char* path : {"/api/modbus/write", "/modbus/write", "/custom"}) {
      // The handler runs while the test thread may be calling answer() or requests(), so mutex_
      // guards both the recorded requests and the reply.
      router->post(path, [this](http::Request& request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        return reply_;
      });
    }
    http::ServerOptions options;
    // Port 0 lets the system choose a free port; base_url() asks the started server which one it
    // got.
    options.port = 0;
    options.host_rule = {};
    server_ = std::make_unique<http::Server>(options, router);
    // EXPECT and not ASSERT, because a failed ASSERT returns a value-less return, which a
    // constructor cannot contain in GoogleTest.
    EXPECT_TRUE(server_->start().ok());
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  // The reply stays in force for later requests until the next call.
  void answer(int status, std::string content_type, std::string body) {
    std::lock_guard lock(mutex_);
    reply_.status = status;
    reply_.content_type = std::move(content_type);
    reply_.body = std::move(body);
  }
  std::vector<http::Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<http::Request> requests_;
  // With 201 as the default, the tests also show that a success status other than 200 counts as
  // accepted.
  http::Response reply_ = http::Response::text(201, "created");
  // Declared last so that it is destroyed first, while the mutex, the list and the reply its
  // handlers use still exist.
  std::unique_ptr<http::Server> server_;
};

TEST(RestWriteRequest, UrlFunctionBodyAndStatusTexts) {
  struct UrlCase {
    const char* stored;
    const char* want;
  };
  const UrlCase urls[] = {
      {R"({"endpointUrl":"http://h/api/","writeParam":"/modbus/write"})", "http://h/api/modbus/write"},
      {R"({"endpointUrl":"http://h/api//"})", "http://h/api/modbus/write"},
      {R"({"endpointUrl":"http://h","writeParam":""})", "http://h/"},
      {R"([{"endpointUrl":"http://first"},{"endpointUrl":"http://second"}])", "http://first/modbus/write"},
  };
  for (const auto& c : urls) EXPECT_EQ(rest_write_url(decode_rest_write_settings(c.stored)), c.want) << c.stored;
  // Unreadable settings do not raise an error at this point; they decode to an empty endpoint.
  EXPECT_EQ(decode_rest_write_settings("not json").endpoint_url, "");

  struct SlaveCase {
    const char* stored;
    std::int32_t want;
  };
  // A whole number is taken as a number or as text. A fraction, other text or no id at all gives
  // 1, and so does 4294967297, which is too large for the field.
  const SlaveCase slaves[] = {{R"({"slaveId":7})", 7},      {R"({"slaveId":"-3"})", -3},
                              {R"({"slaveId":4294967297})", 1}, {R"({"slaveId":2.5})", 1},
                              {R"({"slaveId":"x"})", 1},    {R"({})", 1}};
  for (const auto& c : slaves) EXPECT_EQ(decode_rest_write_settings(c.stored).slave_id, c.want) << c.stored;

  // Function 5 writes a coil and 6 a register. The tag type is matched without regard to case, and
  // a type with no function cannot be written.
  EXPECT_EQ(rest_write_function("BO"), 5);
  EXPECT_EQ(rest_write_function("bd"), 5);
  EXPECT_EQ(rest_write_function("ao"), 6);
  EXPECT_EQ(rest_write_function("AD"), 6);
  EXPECT_EQ(rest_write_function("AV"), std::nullopt);
  EXPECT_EQ(rest_write_function("BI"), std::nullopt);

  RestWriteSettings settings;
  // nlohmann::json keeps object keys sorted, so the body can be compared as text. The value is cut
  // towards zero, unlike the rounding of a direct Modbus write: 23.7 becomes 23 and -1.5 becomes
  // -1. targetIp appears only when it is set.
  EXPECT_EQ(rest_write_body(settings, 40005, 6, 23.7).dump(), R"({"address":40005,"function":6,"slaveId":1,"value":23})");
  settings.target_ip = "127.0.0.9";
  EXPECT_EQ(rest_write_body(settings, 1, 5, -1.5).dump(),
            R"({"address":1,"function":5,"slaveId":1,"targetIp":"127.0.0.9","value":-1})");
  // 1e30 is beyond 64 bits and is held at the maximum; a plain cast of such a double would be
  // undefined behaviour.
  EXPECT_EQ(rest_write_body(settings, 1, 6, 1e30)["value"], std::numeric_limits<std::int64_t>::max());

  EXPECT_EQ(rest_status_text(404), "404 Not Found");
  EXPECT_EQ(rest_status_text(599), "599 <unknown status code>");

  struct BodyCase {
    std::string bytes;
    const char* content_type;
    const char* want;
  };
  const BodyCase bodies[] = {
      {"\xBF\xC0\xB7\xF9", "text/plain; charset=EUC-KR", "오류"},
      {"\xBF\xC0\xB7\xF9", "text/plain; charset=\"euc-kr\"", "오류"},
      {"오류", "application/json", "오류"},
      {"\xBF\xC0", "text/plain", ""},  // not UTF-8: unreadable, so empty
      {"plain", "text/plain; charset=no-such-charset", "plain"},
  };
  for (const auto& c : bodies) EXPECT_EQ(decode_body_text(c.bytes, c.content_type), c.want) << c.content_type;
}

class RestControlWriteTest : public database::testing::DatabaseTest {
 protected:
  RestControlWriteTest() : pool_(open_ok()) {}
  // Deletes the old row first, so a test can call this repeatedly; the next write uses the new
  // settings. A failed ASSERT in here leaves only this function, not the calling test.
  void configure(const json& settings) {
    ASSERT_TRUE(pool_.execute("DELETE FROM configs WHERE key = 'restapiConfig'").ok());
    ASSERT_TRUE(pool_.execute("INSERT INTO configs (key, value) VALUES ('restapiConfig', ?)", {settings.dump()}).ok());
  }
  database::Pool pool_;
  RecordingServer source_;
};

TEST_F(RestControlWriteTest, ThePostCarriesTheRestoredTokenAndTheSortedBody) {
  // The blanks around the token must be gone from the header that the source receives.
  auto sealed = database::protect_token(" Bearer secret-1 ");
  ASSERT_TRUE(sealed.ok());
  configure({{"endpointUrl", source_.base_url() + "/api/"},
             {"writeParam", "/modbus/write"},
             {"token", *sealed},
             {"targetIp", "127.0.0.9"},
             {"slaveId", "3"}});
  ASSERT_TRUE(rest_control_write(pool_, "T1", "ao", 40005, 23.7));
  const auto requests = source_.requests();
  ASSERT_EQ(requests.size(), 1u);
  const http::Request& r = requests.front();
  EXPECT_EQ(r.method, http::Method::kPost);
  EXPECT_EQ(r.path, "/api/modbus/write");
  EXPECT_EQ(r.header("content-type"), "application/json");
  EXPECT_EQ(r.header("authorization"), "Bearer secret-1");
  EXPECT_EQ(r.body, R"({"address":40005,"function":6,"slaveId":3,"targetIp":"127.0.0.9","value":23})");

  // No token: no Authorization header at all.
  configure({{"endpointUrl", source_.base_url()}, {"writeParam", "custom"}});
  ASSERT_TRUE(rest_control_write(pool_, "T1", "BO", 7, 1));
  // A writeParam without a leading slash still gets one when it is joined to the endpoint.
  EXPECT_EQ(source_.requests().back().path, "/custom");
  EXPECT_FALSE(source_.requests().back().header("authorization"));
}

TEST_F(RestControlWriteTest, EveryFailureIsAnErrorText) {
  configure({{"endpointUrl", source_.base_url()}});
  struct Case {
    int status;
    const char* content_type;
    std::string body;
    const char* want;
  };
  const Case cases[] = {
      {500, "text/plain", "boom", "REST API 응답 오류 (500 Internal Server Error): boom"},
      {503, "text/plain; charset=EUC-KR", "\xBF\xC0\xB7\xF9", "REST API 응답 오류 (503 Service Unavailable): 오류"},
      {599, "application/json", "", "REST API 응답 오류 (599 <unknown status code>): "},
  };
  for (const auto& c : cases) {
    source_.answer(c.status, c.content_type, c.body);
    auto status = rest_control_write(pool_, "T1", "AO", 1, 1);
    ASSERT_FALSE(status) << c.status;
    EXPECT_EQ(status.error(), c.want);
  }
  // The count is taken here so that the check below can show that a tag type that is not writable
  // is refused without a request being sent.
  const std::size_t sent = source_.requests().size();

  auto read_only = rest_control_write(pool_, "T1", "AV", 1, 1);
  ASSERT_FALSE(read_only);
  EXPECT_EQ(read_only.error(), "REST API write refused: tag type 'AV' is not writable");
  EXPECT_EQ(source_.requests().size(), sent);

  configure(json::object());
  auto no_endpoint = rest_control_write(pool_, "T1", "AO", 1, 1);
  ASSERT_FALSE(no_endpoint);
  EXPECT_EQ(no_endpoint.error(), kRestNoEndpointText);

  configure({{"endpointUrl", "http://127.0.0.1:" + std::to_string(tavrix::testing::closed_loopback_port())}});
  auto refused = rest_control_write(pool_, "T1", "AO", 1, 1);
  ASSERT_FALSE(refused);
  // rfind from position 0 is a prefix test; the cause that follows the prefix is left open.
  EXPECT_EQ(refused.error().rfind("REST API 전송 실패: ", 0), 0u) << refused.error();
}

TEST_F(RestControlWriteTest, TheControlPathStoresWhatTheSourceAccepted) {
  database::SwappableDbPool shared(pool_);
  core::TagCache cache;
  ASSERT_TRUE(pool_.execute("INSERT INTO configs (key, value) VALUES ('commType', 'restapi')").ok());
  ASSERT_TRUE(pool_.execute("INSERT INTO tags (id, name, type, address, comm_port, value) VALUES "
                            "('T1', 'T1', 'AO', '40005', 'bacnet:1', '7'), ('T2', 'T2', 'AO', 'abc', NULL, '7')")
                  .ok());
  configure({{"endpointUrl", source_.base_url()}});
  tags::control::ControlOptions options;
  const tags::control::ControlRequest request{"AO", "T1", 23.7, http::ServerType::kLoopback};
  // commType "restapi" takes every tag, a BACnet comm_port too.
  ASSERT_TRUE(tags::control::logic_control(shared, cache, request, options));
  EXPECT_EQ(source_.requests().back().body, R"({"address":40005,"function":6,"slaveId":1,"value":23})");
  auto rows = pool_.query("SELECT value FROM tags WHERE id = 'T1'");
  ASSERT_TRUE(rows && !rows->empty());
  // The tag and the cache keep the requested 23.7, although the body sent to the source carried
  // 23.
  EXPECT_EQ(std::get<std::string>(rows->front().front()), "23.7");
  EXPECT_EQ(cache.get("T1"), 23.7);

  source_.answer(500, "text/plain", "no");
  EXPECT_FALSE(tags::control::logic_control(shared, cache, {"AO", "T1", 5, http::ServerType::kLoopback}, options));
  // The refused 5 must not replace the last value the source accepted.
  EXPECT_EQ(cache.get("T1"), 23.7);

  // An address without a register is not sent as address 0.
  auto no_register = tags::control::logic_control(shared, cache, {"AO", "T2", 5, http::ServerType::kLoopback}, options);
  ASSERT_FALSE(no_register);
  // The source still answers 500 here, so this different text shows that the write was refused
  // before any request went out.
  EXPECT_EQ(no_register.error(), "REST API write refused: address 'abc' names no register");
}

}  // namespace
}  // namespace tavrix::devices::rest
