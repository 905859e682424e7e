/*
 * Runs the registered local-IP command against a test database and compares the JSON array it
 * returns. The configuration row reaches the command through the database, since writing it and
 * asking for the addresses each open their own pool. The host name is replaced by a fixed one, so
 * the result depends on configuration and routes. The second test changes routes, so it runs in a
 * network namespace and is skipped when none can be made.
 */
#include "testing/missing_tool.h"
#include "devices/bacnet/local_ips.h"

#include <gtest/gtest.h>

#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "devices/bacnet/bacnet_peer.h"
#include "ipc/registry.h"

namespace tavrix::devices::bacnet {
namespace {

class BacnetLocalIps : public database::testing::DatabaseTest {
 protected:
  nlohmann::json ask(const LocalIpOptions& options) {
    database::SwappableDbPool pool(open_ok());
    ipc::Registry registry;
    register_bacnet_commands(registry, pool, options);
    auto reply = registry.call(kLocalIpsCommand).get();
    EXPECT_TRUE(reply.ok());
    // A failed reply has already been recorded as an error; returning null keeps value() from
    // being read and lets the comparison fail as well.
    return reply.ok() ? reply.value() : nlohmann::json();
  }
  void set_config(const std::string& text) {
    auto pool = open_ok();
    ASSERT_TRUE(pool.execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('bacnetIpConfig', ?)", {text}));
  }
};

TEST_F(BacnetLocalIps, LoopbackOnlyGivesTheLoopbackAddress) {
  LocalIpOptions options;
  options.default_route_probe = "127.0.0.1:9";
  options.host_name = [] { return std::string("localhost"); };
  EXPECT_EQ(ask(options), nlohmann::json::parse(R"(["127.0.0.1"])"));
  set_config(R"([{"ip": "127.0.0.1"}, {"ip": "127.0.0.2", "port": "47809"}])");
  EXPECT_EQ(ask(options), nlohmann::json::parse(R"(["127.0.0.1"])"));
  set_config("not json");
  EXPECT_EQ(ask(options), nlohmann::json::parse(R"(["127.0.0.1"])"));
}

TEST_F(BacnetLocalIps, DeviceInterfacesComeBeforeTheDefaultRoute) {
  std::string why;
  const bool ran = testing::run_in_network_namespace(
      [&] {
        // Two interfaces' worth of addresses on the namespace's loopback, the default route on one.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"addr", "add", "192.0.2.1/32", "dev", "lo"},
                 {"addr", "add", "198.51.100.1/32", "dev", "lo"},
                 {"route", "add", "192.0.2.0/24", "dev", "lo", "src", "192.0.2.1"},
                 {"route", "add", "default", "dev", "lo", "src", "198.51.100.1"}})
          ASSERT_TRUE(testing::ip_command(args));
        LocalIpOptions options;  // the default-route probe as in production: nothing is sent
        options.host_name = [] { return std::string("localhost"); };
        EXPECT_EQ(ask(options), nlohmann::json::parse(R"(["198.51.100.1"])"));

        set_config(R"([{"ip": "0.0.0.0"}, {"ip": ""}, {"port": "1"}, {"ip": "192.0.2.9", "port": 47809},
                       {"ip": "192.0.2.10", "port": "47808"}, {"ip": "127.0.0.1"}])");
        EXPECT_EQ(ask(options), nlohmann::json::parse(R"(["192.0.2.1", "198.51.100.1"])"));
        // A single object in place of an array counts as one entry.
        set_config(R"({"ip": "192.0.2.9"})");
        EXPECT_EQ(ask(options), nlohmann::json::parse(R"(["192.0.2.1", "198.51.100.1"])"));
      },
      why);
  if (!ran) TAVRIX_SKIP_FOR_MISSING_TOOL(why);
}

}  // namespace
}  // namespace tavrix::devices::bacnet
