/*
 * Checks how the stored port settings become a map from label to endpoint and slave id, and how a
 * tag's port text is looked up in it. Most tests build the map straight from setting texts; the
 * last loads it from the configs table. Settings that can't be used give an empty map, and a
 * single bad field falls back to a default, so no input here is reported as an error. Lookup
 * tolerates much in the same way and ends at the first configured port.
 */
#include "tags/port_map.h"

#include <gtest/gtest.h>

#include "tags_fixture.h"

namespace tavrix::tags {
namespace {

using nlohmann::json;

TEST(PortMap, BuildsEntriesAndTheDefaultFromTheSelectedSettings) {
  struct Case {
    const char* name;
    std::optional<std::string> comm_type, tcp, rtu;
    std::map<std::string, PortTarget> entries;
    PortTarget fallback;
  };
  // Two entries without a label both land under "default", where the later one wins, while the
  // fallback stays the first entry. A serial port is trimmed and filed both as written and in
  // upper case, so " com3 " gives "com3" and "COM3". Where nothing usable is found, the fallback
  // has an empty endpoint and slave id 1.
  const Case cases[] = {
      {"tcp entry with label", "tcp", R"({"ip":"127.0.0.1","port":5020,"slaveId":3,"port_label":"PLC1"})", {},
       {{"PLC1", {"127.0.0.1:5020", 3}}}, {"127.0.0.1:5020", 3}},
      {"unlabelled entries share default", "tcp", R"([{"ip":"127.0.0.2","port":1},{"ip":"127.0.0.3","port":2}])", {},
       {{"default", {"127.0.0.3:2", 1}}}, {"127.0.0.2:1", 1}},
      {"commPort, port as text, no ip", "tcp", R"({"port":"5020","commPort":" A1 "})", {},
       {{"A1", {"127.0.0.1:5020", 1}}}, {"127.0.0.1:5020", 1}},
      {"label not a text wins over commPort", "tcp", R"({"port_label":7,"commPort":"A1"})", {},
       {{"default", {"127.0.0.1:502", 1}}}, {"127.0.0.1:502", 1}},
      {"rtu port twice", "rtu", {}, R"({"port":" com3 ","slaveId":"2"})",
       {{"com3", {"com3", 2}}, {"COM3", {"com3", 2}}}, {"com3", 2}},
      {"rtu without port", "rtu", {}, R"([{"slaveId":5}])", {{"COM1", {"COM1", 5}}}, {"COM1", 5}},
      {"rtu without its row", "rtu", {}, {}, {}, {"", 1}},
      {"comm type in capitals", "TCP", R"({"ip":"127.0.0.1"})", {}, {}, {"", 1}},
      {"no comm type", {}, R"({"ip":"127.0.0.1"})", {}, {}, {"", 1}},
      {"empty array", "tcp", "[]", {}, {}, {"", 1}},
      {"not JSON", "tcp", "{ip", {}, {}, {"", 1}},
  };
  for (const auto& c : cases) {
    PortMap m = port_map_from_settings(c.comm_type, c.tcp, c.rtu);
    EXPECT_EQ(m.entries, c.entries) << c.name;
    EXPECT_EQ(m.fallback, c.fallback) << c.name;
  }
}

TEST(PortMap, SlaveIdIsTheLowByteOfAWholeNumberOrItsTextElseOne) {
  struct Case {
    json value;
    int want;
  };
  // 300 - 256 = 44. "18446744073709551615" is the largest unsigned 64-bit number and its low byte
  // is 255; one more no longer fits, so it counts as unreadable and gives 1.
  const Case cases[] = {{300, 44}, {"300", 44}, {"+7", 7}, {-1, 1}, {2.5, 1}, {true, 1}, {"abc", 1},
                        {"+", 1}, {"", 1}, {"18446744073709551616", 1}, {"18446744073709551615", 255}};
  for (const auto& c : cases) EXPECT_EQ(slave_id_of(&c.value), c.want) << c.value.dump();
  // A null pointer means the field is absent.
  EXPECT_EQ(slave_id_of(nullptr), 1);
}

TEST(PortMap, TcpPortIsAWholeNumberOrItsDecimalTextElse502) {
  struct Case {
    json port;
    const char* want;
  };
  // Blanks around the digits are not trimmed here, unlike those around a label, and send the port
  // to 502. A "0" is readable and is kept.
  const Case cases[] = {{5020, "127.0.0.1:5020"}, {"5020", "127.0.0.1:5020"}, {"+5020", "127.0.0.1:5020"},
                        {"0", "127.0.0.1:0"},     {" 5020", "127.0.0.1:502"},  {"5020 ", "127.0.0.1:502"},
                        {"50a", "127.0.0.1:502"}, {"", "127.0.0.1:502"},       {"-5020", "127.0.0.1:502"},
                        {-1, "127.0.0.1:502"},    {2.5, "127.0.0.1:502"},      {true, "127.0.0.1:502"},
                        {nullptr, "127.0.0.1:502"}, {"18446744073709551616", "127.0.0.1:502"}};
  for (const auto& c : cases) {
    const json entry = {{"port", c.port}, {"port_label", "P"}};
    const PortMap m = port_map_from_settings("tcp", entry.dump(), {});
    EXPECT_EQ(m.resolve("P").endpoint, c.want) << c.port.dump();
  }
}

TEST(PortMap, LabelsResolveTrimmedThenUpperCaseThenDefault) {
  PortMap m = port_map_from_settings("rtu", {}, R"([{"port":"COM3","slaveId":4},{"port":"COM5","slaveId":6}])");
  // Trimming gives "com3", which is no entry here; only its upper-case form is found.
  EXPECT_EQ(m.resolve(" com3 ").endpoint, "COM3");
  EXPECT_EQ(m.resolve("COM5").slave_id, 6);
  EXPECT_EQ(m.resolve("COM9").endpoint, "COM3");
  EXPECT_EQ(m.resolve(std::nullopt).endpoint, "COM3");
}

// Discovery stores a TCP tag's port as its endpoint; tags discovered before that carry the host
// alone and take the port of the device configured on that host.
TEST(PortMap, ATcpPortNamedByItsEndpointOrItsHostAloneIsThatDevice) {
  // The second device has no label, so it can be reached only through its endpoint or its host.
  const PortMap m = port_map_from_settings(
      "tcp", R"([{"ip":"127.0.0.3","port":5020,"slaveId":3,"port_label":"PLC1"},)"
             R"({"ip":"127.0.0.2","port":"1502","slaveId":"4"},{"ip":"127.0.0.2","port":1503,"port_label":"PLC3"}])",
      {});
  struct Case {
    const char* label;
    const char* want;  // endpoint and slave id
  };
  const Case cases[] = {
      {"127.0.0.2:1502", "127.0.0.2:1502 4"},
      {" 127.0.0.2:1503 ", "127.0.0.2:1503 1"},
      {"127.0.0.2", "127.0.0.2:1502 4"},  // the first device on that host
      {"127.0.0.3", "127.0.0.3:5020 3"},
      {"127.0.0.2:9", "127.0.0.3:5020 3"},  // no device there: the first port, as before
      {"127.0.0", "127.0.0.3:5020 3"},
      {"PLC3", "127.0.0.2:1503 1"},
  };
  for (const auto& c : cases) {
    const PortTarget& got = m.resolve(std::string(c.label));
    EXPECT_EQ(got.endpoint + " " + std::to_string(got.slave_id), c.want) << c.label;
  }
}

class PortMapStore : public testing::TagsTest {};

TEST_F(PortMapStore, ReadsTheConfigurationTable) {
  exec("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')");
  exec("INSERT INTO configs (key, value) VALUES ('tcpConfig', ?)",
       {std::string(R"([{"ip":"127.0.0.1","port":5020,"slaveId":3,"port_label":"PLC1"}])")});
  // Both settings are stored, but the communication type selects the TCP one, so COM3 must not
  // appear among the entries.
  exec("INSERT INTO configs (key, value) VALUES ('rtuConfig', ?)", {std::string(R"([{"port":"COM3"}])")});
  PortMap m = load_port_map(pool_);
  EXPECT_EQ(m.entries, (std::map<std::string, PortTarget>{{"PLC1", {"127.0.0.1:5020", 3}}}));
}

}  // namespace
}  // namespace tavrix::tags
