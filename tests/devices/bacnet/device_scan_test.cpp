#include "devices/bacnet/device_scan.h"

#include <gtest/gtest.h>

#include "devices/bacnet/bacnet_peer.h"
#include "devices/bacnet/bacnet_routes.h"
#include "http/router.h"
#include "testing/time_scale.h"

namespace tavrix::devices::bacnet {
namespace {

using namespace std::chrono_literals;
using testing::BacnetDevicePeer;

// For scans where every request is answered or refused: the time-out only bounds a peer process
// the machine starves, so it is long; an answered scan does not wait for it.
ExchangeOptions scan_options(std::chrono::milliseconds reply_timeout = 10s) {
  ExchangeOptions o;
  o.reply_timeout = reply_timeout;
  return o;
}

std::vector<std::string> summary(const std::vector<nlohmann::json>& points) {
  std::vector<std::string> out;
  for (const auto& p : points) out.push_back(p["name"].get<std::string>() + "=" + p["value"].dump());
  return out;
}

// A scan of a device with a silent object waits out the time-out once per silent object, so it
// is a second, as long again as the machine is slow: the answering objects' replies come within it.
Result<std::vector<nlohmann::json>> scan_past_silent_objects(const nlohmann::json& body) {
  return bacnet_scan_device(body, scan_options(tavrix::testing::scaled(1s)));
}

nlohmann::json listed_device() {
  return {{"deviceId", 2051},
          {"objects",
           {{{"type", 0}, {"instance", 3}, {"value", 21.5}},
            {{"type", 5}, {"instance", 4}, {"value", 1}, {"kind", "enum"}},
            {{"type", 20}, {"instance", 1}, {"value", 0}},  // a trend log: no point
            {{"type", 19}, {"instance", 2}, {"value", 3}, {"kind", "unsigned"}},
            {{"type", 1}, {"instance", 9}, {"reply", "silent"}}}}};
}

TEST(BacnetDeviceScan, TheObjectListGivesOnePointPerValueObject) {
  BacnetDevicePeer device(listed_device());
  // config.ip does not replace a given ip: nothing answers there.
  const std::string closed = "127.0.0.1:" + std::to_string(testing::closed_udp_port());
  auto points = bacnet_scan_device({{"ip", closed}, {"config", {{"ip", device.endpoint()}, {"deviceId", "2051"}}}}, scan_options());
  ASSERT_TRUE(points);
  EXPECT_TRUE(points->empty());

  // The silent object's read times out: its point reads 0.
  const std::vector<std::string> listed = {"2051_AI_3=21.5", "2051_BD_4=1.0", "2051_MV_2=3.0", "2051_AO_9=0.0"};
  points = scan_past_silent_objects({{"ip", device.endpoint()}, {"deviceId", 2051}});
  ASSERT_TRUE(points) << points.error();
  EXPECT_EQ(summary(*points), listed);
  const auto& first = points->front();
  EXPECT_EQ(first["key"], "2051_AI_3");
  EXPECT_EQ(first["type"], "AI");
  EXPECT_EQ(first["address"], "AI:3");
  EXPECT_EQ(first["comm_port"], device.endpoint());
  EXPECT_FALSE(first.contains("status"));
}

TEST(BacnetDeviceScan, WithoutAReadableListLikelyObjectsAreProbed) {
  nlohmann::json settings = listed_device();
  settings["objects"].push_back({{"type", 2}, {"instance", 7}, {"value", 5.5}});
  settings["objects"].push_back({{"type", 0}, {"instance", 21}, {"value", 1}});  // beyond the probe
  BacnetDevicePeer device(settings);
  const std::vector<std::string> probed = {"AI_3=21.5", "AV_7=5.5", "BV_4=1.0"};

  // No device id, a device id that does not read, an unreadable list: the probe.
  auto points = bacnet_scan_device({{"ip", device.endpoint()}}, scan_options());
  ASSERT_TRUE(points);
  EXPECT_EQ(summary(*points), probed);
  EXPECT_EQ(points->front()["status"], "OK");
  EXPECT_FALSE(points->front().contains("comm_port"));

  points = bacnet_scan_device({{"config", {{"ip", device.endpoint()}, {"deviceId", "12a"}}}}, scan_options());
  ASSERT_TRUE(points);
  EXPECT_EQ(summary(*points), probed);

  settings["deviceId"] = 9;
  settings["objectCount"] = 1001;
  BacnetDevicePeer too_many(settings);
  points = bacnet_scan_device({{"ip", too_many.endpoint()}, {"deviceId", 9}}, scan_options());
  ASSERT_TRUE(points);
  EXPECT_EQ(summary(*points), (std::vector<std::string>{"9_AI_3=21.5", "9_AV_7=5.5", "9_BV_4=1.0"}));

  EXPECT_EQ(bacnet_scan_device(nlohmann::json::object(), scan_options()).error(), kIpAddressMissingText);
  EXPECT_EQ(bacnet_scan_device({{"ip", ""}, {"config", {{"ip", ""}}}}, scan_options()).error(), kIpAddressMissingText);
}

TEST(BacnetDeviceScan, TheRouteAnswersStatusRepliesAndRefusesBadJson) {
  BacnetDevicePeer device({{"deviceId", 4}, {"objects", {{{"type", 0}, {"instance", 1}, {"value", 2.5}}}}});
  WhoIsState state;
  WhoIsScanner scanner(state);
  http::Router router;
  register_bacnet_routes(router, scanner, scan_options());
  const auto post = [&](const std::string& body, bool json = true) {
    http::Request request;
    request.method = http::Method::kPost;
    request.path = kScanDevicePath;
    if (json) request.headers.emplace_back("content-type", "application/json");
    request.body = body;
    return router.dispatch(request);
  };
  EXPECT_EQ(post("", false).body, R"({"message":"IP address missing","status":"error"})");
  EXPECT_EQ(post("{not json").status, 400);
  const auto reply = post(R"({"ip":")" + device.endpoint() + R"(","deviceId":4})");
  EXPECT_EQ(reply.body, R"({"points":[{"address":"AI:1","comm_port":")" + device.endpoint() +
                            R"(","key":"4_AI_1","name":"4_AI_1","type":"AI","value":2.5}],"status":"success"})");
}

}  // namespace
}  // namespace tavrix::devices::bacnet
