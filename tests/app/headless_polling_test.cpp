// Without a display no window will ever enter monitoring: the application polls its devices from
// the start, so the values a browser reads follow the plant.
#include <gtest/gtest.h>

#include <regex>

#include "app/app_process.h"
#include "core/number_text.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "devices/modbus/peers.h"
#include "testing/http_client.h"
#include "testing/modbus_slave.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::wait_until;

std::optional<std::uint16_t> loopback_port(const std::string& output) {
  static const std::regex line(R"(\[Engine\] ✅ API server .*LISTENING on http://[0-9.]+:([0-9]+))");
  std::smatch match;
  if (!std::regex_search(output, match, line)) return std::nullopt;
  return core::parse_u16(match[1].str());
}

// The value of `id` as GET /api/tags lists it; nullopt while it is not listed.
std::optional<std::string> listed_value(std::uint16_t port, const std::string& id) {
  const auto reply = tavrix::testing::http_get(port, "/api/tags?all=true");
  if (reply.status != 200) return std::nullopt;
  const auto body = nlohmann::json::parse(reply.body, nullptr, false);
  for (const auto& [type, group] : body.items()) {
    if (!group.is_object() || !group.contains(id)) continue;
    const auto& value = group[id]["value"];
    if (value.is_string()) return value.get<std::string>();
  }
  return std::nullopt;
}

TEST(HeadlessPolling, AValueChangedOnTheDeviceReachesTheTagList) {
  tavrix::testing::TempDir home;
  tavrix::testing::PymodbusTcpPeer device(R"({"hr":{"0":215}})");
  // The project as an engineer left it: a TCP device and one of its registers as a tag.
  const fs::path database = home.path() / ".local/share/com.tavrix.scada/data/default_project/scada.db";
  fs::create_directories(database.parent_path());
  {
    ASSERT_TRUE(database::register_vec0().ok());
    auto pool = database::Pool::create(database.string());
    ASSERT_TRUE(pool.ok()) << pool.error();
    ASSERT_TRUE(database::prepare_schema(*pool).ok());
    ASSERT_TRUE(pool->execute("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')").ok());
    ASSERT_TRUE(pool->execute("INSERT INTO configs (key, value) VALUES ('tcpConfig', ?)",
                              {R"([{"ip":"127.0.0.1","port":)" + std::to_string(device.port()) + R"(,"slaveId":1}])"})
                    .ok());
    ASSERT_TRUE(pool->execute("INSERT INTO tags (id, name, type, address, data_type, value) "
                              "VALUES ('TEMP', 'TEMP', 'AI', '40001', 'Int16', '0')")
                    .ok());
  }

  AppProcess child(home.path(), {"--child"});
  ASSERT_TRUE(child.started());
  std::optional<std::uint16_t> port;
  ASSERT_TRUE(wait_until([&] { return (port = loopback_port(child.output())).has_value(); })) << child.output();
  EXPECT_TRUE(wait_until([&] { return listed_value(*port, "TEMP") == "215"; })) << child.output();
  ASSERT_TRUE(tavrix::testing::write_holding_register(device.port(), 0, 321));
  EXPECT_TRUE(wait_until([&] { return listed_value(*port, "TEMP") == "321"; })) << child.output();
  child.terminate();
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
}

}  // namespace
}  // namespace tavrix::app
