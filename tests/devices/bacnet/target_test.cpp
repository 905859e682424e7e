#include "devices/bacnet/target.h"

#include <gtest/gtest.h>

namespace tavrix::devices::bacnet {
namespace {

TEST(BacnetTarget, ConfigurationAndWhoIsResultsChooseWhereARequestGoes) {
  WhoIsState whois;
  const auto generation = whois.begin_scan();
  ASSERT_TRUE(generation);
  whois.record(*generation, {77, "127.0.0.40", 1476, 0, 3, "9"});
  whois.end_scan(*generation);

  const auto config = nlohmann::json::parse(R"([
    {"ip": "127.0.0.5", "port": "47809", "localIp": "127.0.0.1"},
    {"isEndpoint": true, "deviceId": 77, "ip": "127.0.0.7", "port": "47810", "networkNumber": 5,
     "macAddress": 12, "localIp": "0.0.0.0"},
    {"isEndpoint": true, "deviceId": " 88 ", "ip": "127.0.0.8", "networkNumber": "6", "macAddress": "3"},
    {"ip": "127.0.0.40", "localIp": "127.0.0.2"}
  ])");
  const auto ip_only = nlohmann::json::parse(R"([{"ip": "127.0.0.9", "port": 1}])");
  const auto no_id = nlohmann::json::parse(R"([{"deviceId": null, "ip": "127.0.0.9"}])");
  const std::optional<nlohmann::json> none;

  struct Case {
    const std::optional<nlohmann::json>* config;
    const char* address;
    BacnetTarget want;
  };
  const std::optional<nlohmann::json> c(config), ip(ip_only), nid(no_id);
  const Case cases[] = {
      {&none, "10.0.0.5", {"10.0.0.5:47808", std::nullopt, 0, ""}},
      {&none, " 10.0.0.5:47809 ", {"10.0.0.5:47809", std::nullopt, 0, ""}},
      {&c, "127.0.0.5:47809", {"127.0.0.5:47809", "127.0.0.1", 0, ""}},
      // The endpoint entry stands in for an empty or default address.
      {&c, "default", {"127.0.0.7:47810", std::nullopt, 5, "12"}},
      {&c, "", {"127.0.0.7:47810", std::nullopt, 5, "12"}},
      {&c, "127.0.0.1", {"127.0.0.7:47810", std::nullopt, 5, "12"}},
      {&c, "bacnet:+88", {"127.0.0.8:47808", std::nullopt, 6, "3"}},
      // Not configured, but found by the last Who-Is scan; the local address follows its ip.
      {&none, "bacnet:77", {"127.0.0.40:47808", std::nullopt, 3, "9"}},
      {&ip, "bacnet:77", {"127.0.0.40:47808", std::nullopt, 3, "9"}},
      {&c, "bacnet:x", {}},
      {&c, "bacnet:78", {}},
      // An entry without deviceId gives its ip; a port that is not a text is ignored later.
      {&ip, "default", {"127.0.0.9:47808", std::nullopt, 0, ""}},
      {&nid, "default", {"default:47808", std::nullopt, 0, ""}},
      {&none, "", {":47808", std::nullopt, 0, ""}},
  };
  for (const auto& k : cases) {
    const BacnetTarget got = resolve_bacnet_target(*k.config, k.address, whois);
    EXPECT_EQ(got.destination, k.want.destination) << k.address;
    EXPECT_EQ(got.local_address, k.want.local_address) << k.address;
    EXPECT_EQ(got.network, k.want.network) << k.address;
    EXPECT_EQ(got.mac, k.want.mac) << k.address;
  }
  // The local address of a discovered device comes from an entry with the same ip.
  const auto with_local = nlohmann::json::parse(R"([{"ip": "127.0.0.40", "localIp": "127.0.0.2"}])");
  EXPECT_EQ(resolve_bacnet_target(with_local, "bacnet:77", whois).local_address, "127.0.0.2");
}

}  // namespace
}  // namespace tavrix::devices::bacnet
