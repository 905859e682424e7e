/*
 * Checks how a Who-Is request is read from JSON, then runs real scans against simulated devices. A
 * scan is started through the HTTP routes or the scanner directly, and its progress and devices
 * are read back from the shared WhoIsState. The scan goes on after the start call returns, so the
 * tests poll the state or the captured log before they compare results. Network cases run in a
 * namespace, where ports and broadcasts do not meet those of the host.
 */
#include "testing/missing_tool.h"
#include "devices/bacnet/whois.h"

#include <gtest/gtest.h>

#include "core/logging.h"
#include "devices/bacnet/bacnet_peer.h"
#include "devices/bacnet/bacnet_routes.h"
#include "http/router.h"
#include "testing/eventually.h"

namespace tavrix::devices::bacnet {
namespace {

using namespace std::chrono_literals;
using testing::BacnetDevicePeer;

TEST(BacnetWhoIsRequest, BodyFormsGiveTheFrameAndTheLocalPort) {
  struct Case {
    const char* body;
    std::uint16_t network;
    const char* frame_tail;  // after the BVLC, NPDU and APDU header
    const char* local_port;
  };
  // A list or range of networks gives its first number, and text that yields no network gives
  // 65535. The number 65541 is cut to 16 bits: 65541 - 65536 = 5. Limits are sent only when both
  // can be read: 100 and 200 become 64 and C8, each behind its own tag octet.
  const Case cases[] = {
      {R"({})", 65535, "", "-"},
      {R"({"targetNetwork": "5,6"})", 5, "", "-"},
      {R"({"targetNetwork": " 5-9"})", 5, "", "-"},
      {R"({"targetNetwork": "*"})", 65535, "", "-"},
      {R"({"targetNetwork": ""})", 65535, "", "-"},
      {R"({"targetNetwork": "-5"})", 65535, "", "-"},
      {R"({"targetNetwork": 65541})", 5, "", "-"},
      {R"({"low": 100})", 65535, "", "-"},  // low without high: no limits
      {R"({"low": " 100 ", "high": 200, "localPort": 47809})", 65535, "09 64 19 C8", "47809"},
      {R"({"low": 4294967396, "high": "x", "localPort": ""})", 65535, "", "-"},
      {R"({"localPort": "0"})", 65535, "", "0"},
  };
  for (const auto& c : cases) {
    const WhoIsRequest r = whois_request_from_json(nlohmann::json::parse(c.body));
    EXPECT_EQ(r.target_network, c.network) << c.body;
    const std::string frame = hex_octets(encode_who_is(r.target_network, r.low, r.high));
    // Twelve header octets at two digits and a space each take 36 characters. A frame without
    // limits has no trailing space and ends at 35, so min keeps substr from throwing and gives an
    // empty tail.
    EXPECT_EQ(frame.substr(std::min<std::size_t>(frame.size(), 36)), c.frame_tail) << c.body;
    // The dash marks an absent port. An empty text counts as absent, while "0" is kept as a port.
    EXPECT_EQ(r.local_port.value_or("-"), c.local_port) << c.body;
  }
  // The localIp beside config wins over the one inside it.
  const WhoIsRequest config = whois_request_from_json(
      nlohmann::json::parse(R"({"config": {"ip": "127.0.0.9", "port": 47809, "localIp": "0.0.0.0"}, "localIp": "x"})"));
  EXPECT_EQ(config.config_ip, "127.0.0.9");
  EXPECT_FALSE(config.config_port);  // only a text counts
  EXPECT_EQ(config.local_ip, "x");
}

http::Response call(const http::Router& router, http::Method method, const std::string& path,
                    const std::string& body = "") {
  http::Request request;
  request.method = method;
  request.path = path;
  // An empty body is sent without a content type, so the GET calls look like plain requests.
  if (!body.empty()) {
    request.headers.emplace_back("content-type", "application/json");
    request.body = body;
  }
  return router.dispatch(request);
}

nlohmann::json status_of(const http::Router& router) {
  return nlohmann::json::parse(call(router, http::Method::kGet, kWhoIsStatusPath).body);
}

// Each case runs inside a network namespace of its own: the Who-Is is a real broadcast.
void in_namespace(const std::function<void()>& body) {
  std::string why;
  if (!testing::run_in_network_namespace(body, why)) TAVRIX_SKIP_FOR_MISSING_TOOL(why);
}

// The duration is scaled for slow machines while receive_wait stays fixed. A test that must act
// during a scan passes a longer duration.
WhoIsOptions short_scan(std::chrono::milliseconds duration = 1500ms) {
  WhoIsOptions o;
  o.scan_duration = tavrix::testing::scaled(duration);  // the devices answer within it, however busy the machine
  o.receive_wait = 100ms;
  return o;
}

TEST(BacnetWhoIs, ABroadcastFindsTheDevicesOfTheNetwork) {
  in_namespace([] {
    // Two devices on the BACnet port, as on a real network; the scan listens elsewhere.
    BacnetDevicePeer first({{"address", "0.0.0.0"}, {"port", 47808}, {"deviceId", 1234}});
    BacnetDevicePeer second({{"address", "0.0.0.0"}, {"port", 47808}, {"deviceId", 77}});
    // Declared before the scanner, the state is destroyed after it, so a scan never outlives what
    // it reports to.
    WhoIsState state;
    WhoIsScanner scanner(state, short_scan());
    http::Router router;
    register_bacnet_routes(router, scanner);
    core::LogCapture log;

    // Port 0 lets the system pick a free local port, as 47808 is already taken by both peers.
    auto started = nlohmann::json::parse(call(router, http::Method::kPost, kWhoIsStartPath, R"({"localPort": "0"})").body);
    EXPECT_EQ(started, (nlohmann::json{{"status", "success"}, {"message", kWhoIsStartedText}}));
    // The first scan is still running, so this start is answered with a message and does not begin
    // another.
    auto again = nlohmann::json::parse(call(router, http::Method::kPost, kWhoIsStartPath, R"({})").body);
    EXPECT_EQ(again["message"], kAlreadyScanningText);
    EXPECT_TRUE(status_of(router)["isRunning"].get<bool>());

    ASSERT_TRUE(tavrix::testing::eventually([&] { return !state.running(); }, 5s));
    const auto body = call(router, http::Method::kGet, kWhoIsStatusPath).body;
    // The raw body is searched, not the parsed JSON, so the order of the keys is checked too.
    EXPECT_NE(body.find(R"({"instanceId":77,"ip":"127.0.0.1","maxApdu":1476,"vendorId":0,"network":0,"mac":""})"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(R"("instanceId":1234)"), std::string::npos) << body;
    EXPECT_TRUE(log.contains("[BACnet Who-Is] Sent broadcast to 255.255.255.255:47808"));
    EXPECT_TRUE(log.contains("[BACnet Who-Is] I-Am from 127.0.0.1:47808 -> Device ID=77, SNET=0, MAC="));
    EXPECT_TRUE(log.contains("[BACnet Who-Is] Scan complete. Found 2 devices in "));
    // The request had no config and so named no router to send to.
    EXPECT_FALSE(log.contains("Sent unicast to router"));
  });
}

TEST(BacnetWhoIs, TheConfiguredInterfaceGetsARouterAndSubnetSend) {
  in_namespace([] {
    BacnetDevicePeer device({{"address", "127.0.0.1"}, {"deviceId", 9}});
    WhoIsState state;
    WhoIsScanner scanner(state, short_scan());
    core::LogCapture log;
    // The configured local address is not this machine's: the scan falls back to 0.0.0.0.
    const std::string port = std::to_string(device.port());
    scanner.start({{"localPort", "0"}, {"config", {{"ip", "127.0.0.1"}, {"port", port}, {"localIp", "192.0.2.1"}}}});
    ASSERT_TRUE(tavrix::testing::eventually([&] { return !state.running(); }, 5s));
    EXPECT_TRUE(log.contains("Sent unicast to router 127.0.0.1:" + port));
    EXPECT_TRUE(log.contains("Sent subnet broadcast to 192.0.2.255:" + port));
    EXPECT_TRUE(log.contains("Failed to bind 192.0.2.1:0: "));
    ASSERT_EQ(state.devices().size(), 1u);
    EXPECT_EQ(state.devices().front().instance_id, 9u);

    // A bind address that is no socket address ends the scan at once.
    scanner.start({{"localPort", "port"}});
    ASSERT_TRUE(tavrix::testing::eventually([&] { return !state.running(); }, 5s));
    EXPECT_TRUE(log.contains("Invalid bind address: 0.0.0.0:port"));
  });
}

// Stopping clears the running flag at once, while the old scan may still be waiting for packets. A
// new scan can therefore start beside it, and the late end of the old one must not mark the new
// one as finished.
TEST(BacnetWhoIs, StopKeepsTheDevicesAndAnOldScanCannotEndANewOne) {
  in_namespace([] {
    BacnetDevicePeer device({{"address", "0.0.0.0"}, {"port", 47808}, {"deviceId", 5}});
    WhoIsState state;
    WhoIsScanner scanner(state, short_scan(3000ms));
    http::Router router;
    register_bacnet_routes(router, scanner);
    core::LogCapture log;

    scanner.start({{"localPort", "0"}});
    ASSERT_TRUE(tavrix::testing::eventually([&] { return state.devices().size() == 1; }, 3s));
    // The stop route accepts a body and needs nothing from it.
    auto stopped = nlohmann::json::parse(call(router, http::Method::kPost, kWhoIsStopPath, "{\"any\":1}").body);
    EXPECT_EQ(stopped["message"], kWhoIsStoppedText);
    auto status = status_of(router);
    EXPECT_FALSE(status["isRunning"].get<bool>());
    EXPECT_EQ(status["devices"].size(), 1u);

    // Started again before the old scan has noticed the stop.
    EXPECT_EQ(scanner.start({{"localPort", "0"}}), kWhoIsStartedText);
    ASSERT_TRUE(tavrix::testing::eventually([&] { return log.contains("Stopped by user"); }, 3s));
    // Exactly one completion means that the old scan has ended and the new one has not. Only at
    // that point does the check that the state is still running prove anything.
    ASSERT_TRUE(tavrix::testing::eventually([&] { return log.count("Scan complete.") == 1; }, 3s));
    EXPECT_TRUE(state.running());
    ASSERT_TRUE(tavrix::testing::eventually([&] { return state.devices().size() == 1; }, 3s));
    scanner.stop();
    // Waits until the scan has really finished, before the log, router, scanner and state go out
    // of scope.
    EXPECT_TRUE(scanner.wait_idle(tavrix::testing::scaled(3s)));
  });
}

}  // namespace
}  // namespace tavrix::devices::bacnet
