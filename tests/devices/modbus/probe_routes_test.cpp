/*
 * Checks the TCP tag probe and the HTTP routes built around it. The probe tests run a discovery
 * against a peer that plays back fixed bytes, or against a Modbus server, and compare the frame
 * sent and the points or message that come back. The route tests hand requests straight to a
 * router, with no HTTP socket between, then look at the JSON answer and at the registers of a
 * device on loopback. Their fixture holds the router, the write list, the connector and the flag
 * that opens writing to the web and mobile servers.
 */
#include <gtest/gtest.h>

#include "core/logging.h"
#include "devices/modbus/modbus_routes.h"
#include "devices/modbus/peers.h"
#include "devices/modbus/probe_client.h"
#include "testing/time_scale.h"
#include "http/router.h"

namespace tavrix::devices::modbus {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

using testing::bytes;
using testing::modbus_header;
using testing::ScriptedPeer;

// Scaled to the machine: a scripted reply comes within them however busy it is.
const ProbeDeadlines kShort{tavrix::testing::scaled(1000ms), tavrix::testing::scaled(300ms), tavrix::testing::scaled(300ms)};

// Takes body by value because it adds the address keys. A case that leaves body as {} passes a
// null json, which the first operator[] turns into an object.
json probe(std::uint16_t port, json body = json::object()) {
  body["ip"] = "127.0.0.1";
  body["port"] = port;
  return discover_tags_native(body, kShort);
}

TEST(ModbusProbe, ReadsScriptedRepliesAndNamesEveryFault) {
  struct Case {
    std::string reply;
    json body;
    std::string want;  // the message, or "points:" and the value list
    // When true the peer hangs up after its bytes, so a short reply ends in an end-of-file error;
    // when false the same bytes end in a timeout.
    bool close_after = false;
  };
  // The argument of modbus_header is the PDU size announced, so 6 followed by two bytes is a reply
  // cut short. The length field also counts the unit id: 0x02, 0x01 reads as 513, and 1 leaves no
  // room for a function code. Registers are signed: 0x8001 gives 32769 - 65536 = -32767. Coils
  // come low bit first; 0b10100101 reads the same both ways, so it is 0b11, giving 1,1, that pins
  // the order. One coil byte for a length of 10 yields eight points, without padding.
  const Case cases[] = {
      {modbus_header(2) + bytes({0x83, 0x02}), {}, "Modbus 예외 응답 (FC: 0x83, Code: 2)"},
      {modbus_header(1) + bytes({0x83}), {}, "Modbus 예외 응답 (FC: 0x83, Code: 0)"},
      {bytes({0, 1, 0, 0, 0, 1, 1}), {}, "Modbus 응답 길이 이상: 1"},
      {bytes({0, 1, 0, 0, 0x02, 0x01, 1}), {}, "Modbus 응답 길이 이상: 513"},
      {modbus_header(12) + bytes({3, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {}, "데이터 부족: expected 40 bytes, got 10"},
      {modbus_header(1) + bytes({3}), {}, "PDU too short"},
      {modbus_header(6) + bytes({3, 4, 0x80, 0x01, 0xFF, 0xFF}), {}, "points:[-32767,-1]"},
      {modbus_header(4) + bytes({1, 2, 0b10100101, 0b11}), {{"fc", 1}, {"length", 10}}, "points:[1,0,1,0,0,1,0,1,1,1]"},
      {modbus_header(3) + bytes({1, 1, 0xFF}), {{"fc", 1}, {"length", 10}}, "points:[1,1,1,1,1,1,1,1]"},
      {modbus_header(4) + bytes({7, 2, 0, 1}), {{"fc", 7}}, "points:[]"},
      {bytes({0, 1, 0}), {}, "Modbus 응답 헤더 수신 실패: unexpected end of file", true},
      {"", {}, "Modbus 응답 타임아웃"},
      {modbus_header(6) + bytes({3, 4}), {}, "Modbus PDU 수신 타임아웃"},
      {modbus_header(6) + bytes({3, 4}), {}, "Modbus PDU 수신 실패: unexpected end of file", true},
  };
  for (const auto& c : cases) {
    ScriptedPeer peer(c.reply, c.close_after);
    const json reply = probe(peer.port(), c.body);
    // Searching back from position 0 can match at the start only, which makes this a prefix test.
    if (c.want.rfind("points:", 0) == 0) {
      // ASSERT, not EXPECT: an error reply carries no tags, and at() below would throw on it.
      ASSERT_EQ(reply.at("status"), "success") << reply.dump();
      EXPECT_EQ(reply.at("success"), true);
      json values = json::array();
      for (const auto& p : reply.at("tags")) values.push_back(p.at("value"));
      // The prefix is seven characters long, so substr(7) leaves the bare list, written as dump()
      // prints it, without spaces.
      EXPECT_EQ(values.dump(), c.want.substr(7)) << reply.dump();
    } else {
      // Comparing the whole object also fails the case if an error reply gains a key, such as a
      // partial tag list.
      EXPECT_EQ(reply, json({{"status", "error"}, {"success", false}, {"message", c.want}})) << c.want;
    }
  }
}

TEST(ModbusProbe, SendsTheFrameOfItsKeys) {
  // A reply with a byte count of 0 is enough to end the exchange; this test looks at the request
  // alone.
  ScriptedPeer plain(modbus_header(2) + bytes({3, 0}));
  probe(plain.port());
  // The defaults show in the frame: transaction 1, protocol 0, length 6, unit 1, function 3,
  // offset 0 and 0x14 = 20 registers.
  EXPECT_EQ(plain.request(), bytes({0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 0x14}));
  // Integer keys keep their low bits; a text port is read as a number.
  ScriptedPeer cut(modbus_header(2) + bytes({3, 0}));
  // 257 is 0x101 and leaves unit 1, and 65543 leaves offset 7, but a length of -1 falls back to 20
  // instead of being cut. With no ip key the probe goes to loopback.
  discover_tags_native({{"port", "+" + std::to_string(cut.port())}, {"slaveId", 257}, {"fc", 4}, {"offset", 65536 + 7},
                        {"length", -1}},
                       kShort);
  EXPECT_EQ(cut.request(), bytes({0, 1, 0, 0, 0, 6, 1, 4, 0, 7, 0, 0x14}));

  // Text that is no valid port and a fractional number give the default 502, while the integer
  // 65538 wraps to 65538 - 65536 = 2.
  EXPECT_EQ(port_key(json{{"port", "abc"}}), 502);
  EXPECT_EQ(port_key(json{{"port", "-1"}}), 502);
  EXPECT_EQ(port_key(json{{"port", 65538}}), 2);
  EXPECT_EQ(port_key(json{{"port", 1.5}}), 502);
}

TEST(ModbusProbe, ReadsAndNamesPointsOfARealDevice) {
  testing::PymodbusTcpPeer device(R"({"hr":{"100":7,"101":65535},"co":{"2":1}})");
  // In the points, address counts from the start of the read and the name carries the register
  // number, so register 101 is address 1 and Point_101. Its 65535 is read as -1.
  const json registers = probe(device.port(), {{"offset", 100}, {"length", 2}});
  EXPECT_EQ(registers.at("tags"),
            json::parse(R"([{"address":0,"name":"Point_100","status":"OK","value":7},
                            {"address":1,"name":"Point_101","status":"OK","value":-1}])"));
  const json coils = probe(device.port(), {{"fc", 1}, {"length", 4}});
  json values = json::array();
  for (const auto& p : coils.at("tags")) values.push_back(p.at("value"));
  EXPECT_EQ(values, json::parse("[0,0,1,0]"));
  // The device holds nothing from 250 on and refuses the read with exception 2; 0x83 is function 3
  // with the high bit set.
  EXPECT_EQ(probe(device.port(), {{"offset", 250}}).at("message"), "Modbus 예외 응답 (FC: 0x83, Code: 2)");

  const std::string closed = std::to_string(testing::closed_loopback_port());
  const json refused = discover_tags_native({{"port", closed}}, kShort);
  // Only the start of the message is fixed here; the reason after the colon may vary.
  EXPECT_EQ(refused.at("message").get<std::string>().rfind("Modbus TCP 연결 실패 (127.0.0.1:" + closed + "): ", 0), 0u);
}

// The routes get the addresses of writes_ and connector_, and the gate captures this, so requests
// may be dispatched only while the fixture lives.
class ModbusRoutesTest : public ::testing::Test {
 protected:
  ModbusRoutesTest() {
    ModbusRouteOptions options;
    options.deadlines = kShort;
    options.test_connect_deadline = 1000ms;
    register_modbus_routes(router_, WriteOptions{&writes_, &connector_}, [this] { return allow_control_.load(); },
                           options);
  }

  // Expects status 200 for refusals too: these routes report a failure in the JSON body, not in
  // the HTTP status.
  json post(const std::string& path, const std::string& body, http::ServerType server = http::ServerType::kLoopback) {
    http::Request request;
    request.method = http::Method::kPost;
    request.path = path;
    request.headers = {{"content-type", "application/json"}};
    request.body = body;
    request.server_type = server;
    const http::Response response = router_.dispatch(request);
    EXPECT_EQ(response.status, 200) << path << " " << response.body;
    return json::parse(response.body);
  }

  http::Router router_;
  // Starts closed. The gate reads it through this, so a test can open it after the routes are
  // registered.
  std::atomic<bool> allow_control_{false};
  PendingWriteList writes_;
  LibmodbusConnector connector_;
};

TEST_F(ModbusRoutesTest, SetUpCallsAreAcknowledgedAndProbesReadTheRealDevice) {
  // Has to exist before the connect call, whose log line is looked up in it.
  core::LogCapture capture;
  EXPECT_EQ(post("/api/modbus/connect", R"([{"type":"rtu","port":"COM3"}])"),
            json({{"status", "success"}, {"success", true}, {"message", "Connected"}}));
  EXPECT_TRUE(capture.contains("[API] connect_native type=modbus"));
  // Neither "x" nor the empty body below is valid JSON, yet both calls are acknowledged.
  EXPECT_EQ(post("/api/modbus/disconnect", "x").at("message"), "Disconnected");
  EXPECT_EQ(post("/api/modbus/force-poll", "").at("message"), "Poll forced");
  const json rtu_test = post("/api/test-connection", R"({"type":"rtu"})");
  EXPECT_EQ(rtu_test.at("success"), true);
  EXPECT_EQ(rtu_test.at("message"), std::string("rtu") + kTestOtherTypeNote);
  EXPECT_EQ(post("/api/modbus/discover-tags", R"({"commType":"rtu"})").at("message"), kRtuDiscoveryRefusedText);

  testing::LibmodbusServer device;
  device.set_holding(0, 42);
  const json connected = post("/api/modbus/test-connection", json{{"port", device.port()}}.dump());
  EXPECT_EQ(connected.at("message"), "Modbus TCP 연결 성공 (127.0.0.1:" + std::to_string(device.port()) + ")");
  const std::string closed = std::to_string(testing::closed_loopback_port());
  EXPECT_EQ(post("/api/test-connection", json{{"port", closed}}.dump()).at("message").get<std::string>().rfind("연결 실패: ", 0), 0u);
  const json read = post("/api/modbus/read", json{{"port", device.port()}, {"length", 1}}.dump());
  EXPECT_EQ(read.at("tags").at(0).at("value"), 42);
  // In this route the upper-case RTU does not stop the read: the point comes from the TCP device.
  EXPECT_EQ(post("/api/discover-tags", json{{"port", device.port()}, {"commType", "RTU"}, {"length", 1}}.dump())
                .at("tags").size(), 1u);
  EXPECT_EQ(post("/api/discover-tags", R"({"commType":"restapi"})"),
            json({{"status", "error"}, {"message", "REST API 엔드포인트 URL이 설정되지 않았습니다."}}));

  // Built by hand because post() adds the content type and expects 200; without that header the
  // router answers 415.
  http::Request no_type;
  no_type.method = http::Method::kPost;
  no_type.path = "/api/modbus/read";
  no_type.body = "{}";
  EXPECT_EQ(router_.dispatch(no_type).status, 415);
}

TEST_F(ModbusRoutesTest, WritesNeedAPortAndTheWebGate) {
  testing::LibmodbusServer device;
  const std::string write = json{{"port", device.endpoint()}, {"fc", 6}, {"address", 3}, {"value", 77}}.dump();
  EXPECT_EQ(post("/api/modbus/write", R"({"fc":5,"value":1})").at("message"), kWriteWithoutPortText);
  EXPECT_EQ(post("/api/modbus/write", write, http::ServerType::kWeb).at("message"), http::kWebControlRefusedText);
  // The register is read after each refusal, since the message alone would not show that nothing
  // reached the device.
  EXPECT_EQ(device.holding(3), 0);
  EXPECT_EQ(post("/api/modbus/write", write, http::ServerType::kMobile).at("message"), http::kWebControlRefusedText);
  EXPECT_EQ(device.holding(3), 0);
  // Loopback may write while the gate is still closed.
  EXPECT_EQ(post("/api/modbus/write", write, http::ServerType::kLoopback),
            json({{"status", "success"}, {"success", true}, {"message", "Modbus write successful"}, {"written", 77}}));
  EXPECT_EQ(device.holding(3), 77);
  allow_control_ = true;
  // Each accepted write uses a new value, so a register left over from the previous step cannot
  // pass for success.
  const std::string again = json{{"port", device.endpoint()}, {"fc", 6}, {"address", 3}, {"value", 78}}.dump();
  EXPECT_EQ(post("/api/modbus/write", again, http::ServerType::kWeb).at("success"), true);
  EXPECT_EQ(device.holding(3), 78);
  const std::string mobile = json{{"port", device.endpoint()}, {"fc", 6}, {"address", 3}, {"value", 79}}.dump();
  EXPECT_EQ(post("/api/modbus/write", mobile, http::ServerType::kMobile).at("success"), true);
  EXPECT_EQ(device.holding(3), 79);
  // A wide type goes as one fc 16 request; a write without a number or by another function is refused.
  const json wide = post("/api/modbus/write", json{{"port", device.endpoint()}, {"fc", 16}, {"address", 4},
                                                    {"value", -70000}, {"dataType", "Int32"}}.dump());
  EXPECT_EQ(wide.at("written"), -70000) << wide.dump();
  // -70000 as 32 bits is 0xFFFEEE90; the high word goes to the lower address, 0xFFFE in 4 and
  // 0xEE90 in 5.
  EXPECT_EQ(device.holding(4), 0xFFFE);
  EXPECT_EQ(device.holding(5), 0xEE90);
  const json none = post("/api/modbus/write", json{{"port", device.endpoint()}, {"fc", 16}, {"address", 4}}.dump());
  EXPECT_EQ(none.at("message"), "Modbus write refused: address 4 got no value, which is not a number");
  const json other = post("/api/modbus/write", json{{"port", device.endpoint()}, {"fc", 15}, {"value", 1}}.dump());
  EXPECT_EQ(other.at("message"), kUnsupportedWriteFcText);
  // Still the high word of the earlier write, so neither refused request changed it.
  EXPECT_EQ(device.holding(4), 0xFFFE);
}

}  // namespace
}  // namespace tavrix::devices::modbus
