/*
 * Checks how tags are gathered into the blocks of registers that polling reads. The first tests
 * take the steps one by one: the register number in an address, its function code and offset, and
 * the serial port named in a tag id. The route tests then store port settings and tags and read
 * the finished plan through GET /api/rtu-blocks. A block holds tags of one port, function code and
 * type, and its mapping lists them by their distance from the block's offset.
 */
#include "tags/rtu_blocks.h"

#include <gtest/gtest.h>

#include "tags/port_map.h"
#include "tags_fixture.h"

namespace tavrix::tags {
namespace {

using nlohmann::json;

TEST(RtuPlan, RegisterNumbersAndPlaces) {
  struct Case {
    const char* address;
    std::optional<std::int32_t> want;
  };
  // Polling is stricter than a control write: "0" and "1:40001" give no register here. Blanks are
  // not trimmed, so the " 5" after the underscore in "x_ 5" is not read as a number.
  const Case numbers[] = {{"40001", 40001}, {"COM1_1_40001", 40001}, {"40001:virtual", 40001}, {"1:40001", {}},
                          {"0", {}},        {"abc", {}},             {"+5", 5},               {"-3", -3},
                          {"x_ 5", {}},     {"", {}}};
  for (const auto& c : numbers) EXPECT_EQ(register_number(c.address), c.want) << c.address;

  struct Place {
    std::int32_t r;
    const char* type;
    std::optional<PlanPlace> want;
  };
  // From 40001 upwards the range sets the function code and the type has no say, so a "BI" at
  // 40000 still reads with code 3. Small numbers let the type choose. Offsets are the number less
  // the start of its range and don't go below 0, so 40000 and -7 both give 0. 65536 gives 65535,
  // the last offset that fits in 16 bits; 65537 has no place.
  const Place places[] = {
      {40001, "AI", PlanPlace{3, 0}}, {40000, "BI", PlanPlace{3, 0}}, {49999, "AO", PlanPlace{3, 9998}},
      {30005, "AI", PlanPlace{4, 4}}, {30000, "AI", PlanPlace{4, 0}}, {10001, "BI", PlanPlace{2, 0}},
      {5, "AO", PlanPlace{3, 4}},     {5, "BO", PlanPlace{1, 4}},     {1, "BI", PlanPlace{1, 0}},
      {-7, "AI", PlanPlace{3, 0}},    {25000, "BI", PlanPlace{1, 24999}}, {65536, "AO", PlanPlace{3, 65535}},
      {65537, "AO", std::nullopt},
  };
  for (const auto& c : places) EXPECT_EQ(plan_place(c.r, c.type), c.want) << c.r << " " << c.type;
}

TEST(RtuPlan, CommPortOfAddress) {
  struct Case {
    const char* text;
    std::optional<std::string> want;
  };
  // The port must stand after an underscore, so a leading "COM3" is not taken, and "COM" needs
  // digits after it. The name comes back in the case it was written in.
  const Case cases[] = {{"RTU_com3_1_40001", "com3"}, {"TAG_/dev/ttyUSB0_5", "/dev/ttyUSB0"},
                        {"COM3_1_40001", {}},         {"X_COM_1", {}},
                        {"A_B_COM12", "COM12"},       {"plain", {}}};
  for (const auto& c : cases) EXPECT_EQ(comm_port_of_address(c.text), c.want) << c.text;
}

class RtuBlocksRoute : public testing::TagsTest {
 protected:
  void SetUp() override {
    TagsTest::SetUp();
    register_rtu_routes(*router_, shared_);
  }
  // Replaces rather than inserts, so a test may switch to serial ports after it has stored another
  // communication type.
  void rtu_ports(const std::string& json_text) {
    exec("INSERT OR REPLACE INTO configs (key, value) VALUES ('ui_commType', 'rtu')");
    exec("INSERT OR REPLACE INTO configs (key, value) VALUES ('rtuConfig', ?)", {json_text});
  }
  // nullopt is stored as NULL and "" as empty text, which lets a test tell a missing data type or
  // port from an empty one.
  void tag(const std::string& id, const std::string& type, const std::string& address,
           const std::optional<std::string>& data_type = "Int16", const std::optional<std::string>& comm_port = "COM1") {
    auto nullable = [](const std::optional<std::string>& s) -> database::Value {
      if (s) return *s;
      return nullptr;
    };
    exec("INSERT INTO tags (id, name, type, address, data_type, comm_port) VALUES (?, ?, ?, ?, ?, ?)",
         {id, id, type, address, nullable(data_type), nullable(comm_port)});
  }
  json blocks() {
    auto reply = request("GET", "/api/rtu-blocks");
    EXPECT_EQ(reply.status, 200);
    json body = reply.json();
    EXPECT_EQ(body["status"], "success");
    return body["blocks"];
  }
  // The JSON library sorts object keys as text, so "100" would come before "99"; expected lists
  // have to follow that order.
  static std::vector<std::string> keys(const json& block) {
    std::vector<std::string> k;
    for (const auto& [key, _] : block["mapping"].items()) k.push_back(key);
    return k;
  }
};

TEST_F(RtuBlocksRoute, NoPlanWithoutModbusPortsOrModbusTags) {
  tag("A1", "AI", "30001");
  EXPECT_EQ(blocks(), json::array());  // no port configured
  exec("INSERT INTO configs (key, value) VALUES ('ui_commType', 'bacnet_ip')");
  EXPECT_EQ(blocks(), json::array());
  exec("DELETE FROM tags");
  rtu_ports(R"([{"port":"COM1","slaveId":"1"}])");
  // A port is configured by now, so the type "AV" alone keeps this tag out of the plan, although
  // its address looks like a holding register.
  tag("V1", "AV", "40001");
  EXPECT_EQ(blocks(), json::array());
}

TEST_F(RtuBlocksRoute, GroupsNeighbouringRegistersIntoBlocksInRecordOrder) {
  rtu_ports(R"([{"port":"COM1","slaveId":"1"}])");
  tag("A1", "AI", "30001");
  tag("A2", "AI", "30002");
  // The Float32 at offset 4 fills registers 4 and 5, so the block counts 6. The unused registers 2
  // and 3 are read along with the rest rather than splitting the block.
  tag("A5", "AI", "30005", "Float32");
  // Compares the raw text, because parsing would lose the field order and could hide a key that is
  // missing rather than null.
  auto reply = request("GET", "/api/rtu-blocks");
  // Field order of the records, every key present, expressions null.
  EXPECT_EQ(reply.body,
            R"({"status":"success","blocks":[{"port":"COM1","slaveId":1,"fc":4,"offset":0,"count":6,"type":"AI","mapping":{"0":[{"key":"A1","type":"AI","dataType":"Int16","byteOrder":"ABCD","readExpr":null,"writeExpr":null}],"1":[{"key":"A2","type":"AI","dataType":"Int16","byteOrder":"ABCD","readExpr":null,"writeExpr":null}],"4":[{"key":"A5","type":"AI","dataType":"Float32","byteOrder":"ABCD","readExpr":null,"writeExpr":null}]}}]})");
}

TEST_F(RtuBlocksRoute, BlockBoundariesTypesAndPorts) {
  // COM1 comes first and so is the port for tags whose own port can't be found.
  rtu_ports(R"([{"port":"COM1","slaveId":"1"},{"port":"COM3","slaveId":"3"},{"port":"COM2","slaveId":"2"}])");
  tag("O1", "AO", "40001");
  // Offset 100 would stretch a block that starts at 0 to 101 registers, one more than tags may
  // span, so a second block begins. P100 at offset 99 still fits.
  tag("O101", "AO", "40101");
  tag("P1", "AO", "40001", "Int16", "COM2");
  tag("P100", "AO", "40100", "Int16", "COM2");
  tag("Z0", "AO", "40000", "Int16", "COM2");
  tag("I10", "AI", "40010", "Int16", "COM3");
  tag("O10", "AO", "40010", "Int16", " com3 ");
  tag("RTU_COM2_1_40050", "BO", "40050", std::nullopt, std::nullopt);
  // The empty port counts as absent and the id names COM7, which is not configured, so the tag
  // goes to COM1.
  tag("RTU_COM7_1_40060", "BO", "40060", std::nullopt, "");
  tag("V", "AO", "40201:virtual", "Int16", "COM2");
  json all = blocks();
  std::map<std::string, std::vector<json>> by_port_type;
  // Grouping by port and type frees the checks from the order of ports in the reply, while blocks
  // within one group keep theirs.
  for (const auto& b : all) by_port_type[b["port"].get<std::string>() + "/" + b["type"].get<std::string>()].push_back(b);

  // 40001 and 40101 on one port: two blocks; 40001 and 40100: one block of 100.
  ASSERT_EQ(by_port_type["COM1/AO"].size(), 2u);
  EXPECT_EQ(by_port_type["COM1/AO"][0]["offset"], 0);
  EXPECT_EQ(by_port_type["COM1/AO"][0]["count"], 1);
  EXPECT_EQ(by_port_type["COM1/AO"][1]["offset"], 100);
  ASSERT_EQ(by_port_type["COM2/AO"].size(), 2u);
  EXPECT_EQ(by_port_type["COM2/AO"][0]["count"], 100);
  EXPECT_EQ(by_port_type["COM2/AO"][0]["mapping"]["0"].size(), 2u);  // 40000 and 40001 share "0"
  EXPECT_EQ(by_port_type["COM2/AO"][0]["mapping"]["0"][0]["key"], "P1");  // query order
  EXPECT_EQ(by_port_type["COM2/AO"][1]["offset"], 200);  // the virtual address
  // Same register, types AI and AO: separate blocks; " com3 " found through its upper case.
  ASSERT_EQ(by_port_type["COM3/AI"].size(), 1u);
  ASSERT_EQ(by_port_type["COM3/AO"].size(), 1u);
  EXPECT_EQ(by_port_type["COM3/AO"][0]["slaveId"], 3);
  // Port from the tag id, else the first configured port; a missing data type reads Int16.
  ASSERT_EQ(by_port_type["COM2/BO"].size(), 1u);
  EXPECT_EQ(by_port_type["COM2/BO"][0]["fc"], 3);
  // Register 40050 has offset 49, yet it is found under "0": positions count from the start of the
  // block.
  EXPECT_EQ(by_port_type["COM2/BO"][0]["mapping"]["0"][0]["dataType"], "Int16");
  ASSERT_EQ(by_port_type["COM1/BO"].size(), 1u);
  EXPECT_EQ(by_port_type["COM1/BO"][0]["mapping"]["0"][0]["key"], "RTU_COM7_1_40060");
}

TEST_F(RtuBlocksRoute, ReportsDataTypeAndExpressionsAsStored) {
  rtu_ports(R"([{"port":"COM1","slaveId":"1"}])");
  auto nullable = [](const char* s) -> database::Value {
    if (s != nullptr) return std::string(s);
    return nullptr;
  };
  struct Case {
    const char* id;
    const char* data_type;
    const char* read_expr;
    const char* write_expr;
    json want_type, want_read, want_write;
  };
  // Only a NULL data type becomes "Int16". Empty and blank texts come back as stored, and
  // expressions keep the difference between null and "".
  const Case cases[] = {
      {"NULLS", nullptr, nullptr, nullptr, "Int16", nullptr, nullptr},
      {"EMPTY", "", "", "", "", "", ""},
      {"BLANK", "  ", "  ", " ", "  ", "  ", " "},
      {"SET", "Float32", "x / 10", "x * 10", "Float32", "x / 10", "x * 10"},
      {"LOWER", "int16", nullptr, "", "int16", nullptr, ""},
  };
  int address = 40001;
  for (const auto& c : cases) {
    exec("INSERT INTO tags (id, name, type, address, data_type, comm_port, read_expr, write_expr) "
         "VALUES (?, ?, 'AI', ?, ?, 'COM1', ?, ?)",
         {std::string(c.id), std::string(c.id), std::to_string(address), nullable(c.data_type),
          nullable(c.read_expr), nullable(c.write_expr)});
    // Steps by two so that the Float32 row, which fills two registers, does not overlap the next
    // tag.
    address += 2;
  }
  // Collects the tags from whatever blocks they fell into, since the grouping is not the point
  // here.
  std::map<std::string, json> by_key;
  for (const auto& b : blocks())
    for (const auto& [pos, list] : b["mapping"].items())
      for (const auto& t : list) by_key[t["key"].get<std::string>()] = t;
  for (const auto& c : cases) {
    // Must come before the lookups: operator[] would create an empty entry for a missing tag, and
    // its null fields would match rows that expect null.
    ASSERT_TRUE(by_key.count(c.id)) << c.id;
    EXPECT_EQ(by_key[c.id]["dataType"], c.want_type) << c.id;
    EXPECT_EQ(by_key[c.id]["readExpr"], c.want_read) << c.id;
    EXPECT_EQ(by_key[c.id]["writeExpr"], c.want_write) << c.id;
  }
}

TEST_F(RtuBlocksRoute, ATwoRegisterValueAtTheEndWidensTheBlock) {
  exec("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')");
  exec("INSERT INTO configs (key, value) VALUES ('tcpConfig', ?)",
       {std::string(R"({"ip":"127.0.0.1","port":5020,"slaveId":9,"port_label":"PLC1"})")});
  tag("F0", "AI", "40001", "Int16", "PLC1");
  // Offset 99 is within the span of 100, but a Float32 there needs registers 99 and 100, so the
  // block grows to 101 instead of losing half the value.
  tag("F99", "AI", "40100", "Float32", "PLC1");
  tag("B1", "BI", "1", "Int16", "PLC1");
  // Same type and offset as B1, but 10001 is read with function code 2 and 1 with code 1, so the
  // two can't share a block. With the holding registers that makes three.
  tag("B2", "BI", "10001", "Int16", "PLC1");
  json all = blocks();
  ASSERT_EQ(all.size(), 3u);
  for (const auto& b : all) {
    // The plan names the endpoint to connect to, not the label the tag carries.
    EXPECT_EQ(b["port"], "127.0.0.1:5020");
    EXPECT_EQ(b["slaveId"], 9);
    if (b["fc"] == 3) {
      EXPECT_EQ(b["count"], 101);
      EXPECT_EQ(keys(b), (std::vector<std::string>{"0", "99"}));
    }
  }
}

}  // namespace
}  // namespace tavrix::tags
