/*
 * Decodes JSON reply texts into ConfigResponse, RtuBlocksResponse and ModbusBlock and checks
 * either the record or the error text that comes out. Small builders wrap a fragment in the outer
 * success reply, so that a case shows just the part it is about. Good input is compared with a
 * whole record or field by field. Bad input must fail the whole document, with a path that leads
 * from the outer object down to the failing value. The position in the text is stripped before
 * errors are compared, so the expected strings do not depend on column counts.
 */
#include "database/records/communication_records.h"

#include <gtest/gtest.h>

#include "testing/error_text.h"

namespace tavrix::database::records {
namespace {

using core::json::decode_document;

using ::tavrix::testing::without_position;

// Built with append: GCC 12 warns falsely on chained string operator+ here.
std::string wrap(std::string_view before, std::string_view middle, std::string_view after) {
  std::string out(before);
  out.append(middle).append(after);
  return out;
}

// The closing "}}" ends both `data` and the outer object, so rtu_config has to be one complete
// JSON value: `[]` gives `..."rtuConfig":[]}}`.
std::string config_reply(std::string_view rtu_config) {
  return wrap(R"({"status":"success","data":{"theme":"dark","rtuConfig":)", rtu_config, "}}");
}

TEST(ConfigResponse, DecodesRtuConfigAsTheFrontEndWritesIt) {
  auto only_port = decode_document<ConfigResponse>(config_reply(R"([{"port":"COM3","baudRate":"9600"}])"));
  ASSERT_TRUE(only_port) << only_port.error.text();
  // This refers into only_port, which must stay alive for as long as list is used.
  const auto& list = *only_port.value->data.rtu_config;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (RtuConfig{"COM3", "9600", std::nullopt, std::nullopt, std::nullopt}));

  // The text also carries slaveId and interval, yet the record built from five settings compares
  // equal: the two extra keys are accepted and make no difference to the result.
  auto front_end = decode_document<ConfigResponse>(config_reply(
      R"([{"port":"COM4","baudRate":"19200","dataBits":"8","stopBits":"1","parity":"None","slaveId":"1","interval":"1000"}])"));
  ASSERT_TRUE(front_end) << front_end.error.text();
  EXPECT_EQ((*front_end.value->data.rtu_config)[0], (RtuConfig{"COM4", "19200", "8", "1", "None"}));

  // A missing key and an explicit null come out the same, as an empty optional and not as an
  // error.
  for (const char* data : {R"({"status":"success","data":{}})", R"({"status":"success","data":{"rtuConfig":null}})"}) {
    auto absent = decode_document<ConfigResponse>(data);
    ASSERT_TRUE(absent) << data;
    EXPECT_FALSE(absent.value->data.rtu_config.has_value());
  }
}

// One bad entry refuses the reply, even when the entries before it are good. The path counts from
// zero, so a number as the port of the second entry is reported at `rtuConfig[1].port`. A missing
// field is reported at the object that lacks it, so that path stops at `rtuConfig[0]`.
TEST(ConfigResponse, FailsAsAWholeOnAnyBadSetting) {
  struct Case {
    std::string input;
    const char* want;
  };
  const Case cases[] = {
      {config_reply(R"([{"port":"COM3","baudRate":9600}])"),
       "data.rtuConfig[0].baudRate: invalid type: integer `9600`, expected a string"},
      {config_reply(R"([{"baudRate":"9600"}])"), "data.rtuConfig[0]: missing field `port`"},
      {config_reply(R"([{"port":"COM3"},{"port":3}])"),
       "data.rtuConfig[1].port: invalid type: integer `3`, expected a string"},
      {R"({"status":"success"})", "missing field `data`"},
      {wrap(config_reply("[]"), " x", ""), "trailing characters"},
  };
  for (const auto& c : cases) {
    auto out = decode_document<ConfigResponse>(c.input);
    ASSERT_FALSE(out) << c.input;
    EXPECT_EQ(without_position(out.error.text()), c.want) << c.input;
  }
}

// The two mapping entries differ on purpose in how they say "no expression": the first writes null
// for both, the second has a readExpr and leaves writeExpr out. The mapping keys are texts, "0"
// and "1", not array positions.
constexpr const char* kBlock =
    R"({"port":"COM3","slaveId":1,"fc":3,"offset":0,"count":2,"type":"AI",)"
    R"("mapping":{"0":[{"key":"T1","type":"AI","dataType":"Float32","byteOrder":"ABCD","readExpr":null,"writeExpr":null}],)"
    R"("1":[{"key":"T2","type":"AI","dataType":"Int16","byteOrder":"ABCD","readExpr":"x/10"}]}})";

TEST(RtuBlocksResponse, DecodesThePollingPlan) {
  auto out = decode_document<RtuBlocksResponse>(wrap(R"({"status":"success","blocks":[)", kBlock, "]}"));
  ASSERT_TRUE(out) << out.error.text();
  const auto& blocks = *out.value->blocks;
  ASSERT_EQ(blocks.size(), 1u);
  const ModbusBlock& b = blocks[0];
  EXPECT_EQ(b.port, "COM3");
  EXPECT_EQ(b.slave_id, 1);
  EXPECT_EQ(b.fc, 3);
  EXPECT_EQ(b.count, 2);
  ASSERT_EQ(b.mapping.size(), 2u);
  EXPECT_EQ(b.mapping.at("0")[0].data_type, "Float32");
  EXPECT_FALSE(b.mapping.at("0")[0].read_expr.has_value());
  // Comparing the optional with a text is true only if it holds a value, so no separate has_value
  // check is needed.
  EXPECT_EQ(b.mapping.at("1")[0].read_expr, "x/10");

  // An array may stand in for an object, its elements taken in field order. The two forms can be
  // mixed: here the block and the "0" entry are arrays while the "1" entry is an object, and the
  // result still equals the block decoded from kBlock.
  auto positional = decode_document<ModbusBlock>(
      R"(["COM3",1,3,0,2,"AI",{"0":[["T1","AI","Float32","ABCD",null,null]],"1":[{"key":"T2","type":"AI","dataType":"Int16","byteOrder":"ABCD","readExpr":"x/10"}]}])");
  ASSERT_TRUE(positional) << positional.error.text();
  EXPECT_EQ(*positional.value, b);

  for (const char* text : {R"({"status":"success"})", R"({"status":"success","blocks":null})"}) {
    auto none = decode_document<RtuBlocksResponse>(text);
    ASSERT_TRUE(none) << text;
    EXPECT_FALSE(none.value->blocks.has_value());
  }
  // An empty list stays present, so a caller can tell "no blocks" from "blocks not given".
  auto empty = decode_document<RtuBlocksResponse>(R"({"status":"success","blocks":[]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.value->blocks->empty());
}

// The range cases sit one past the limit: 256 for a u8 that ends at 255, 65536 for a u16 that ends
// at 65535. A number out of range is an "invalid value", while a wrong kind of value is an
// "invalid type"; 3.0 belongs to the second group although it is whole.
TEST(RtuBlocksResponse, RefusesBlocksThatDoNotFit) {
  // The last brace closes the block itself, so this tail must come at the very end of a block
  // text.
  const std::string_view mapping = R"("mapping":{}})";
  struct Case {
    std::string block;
    const char* want;
  };
  const Case cases[] = {
      {R"({"port":"P","slaveId":256,"fc":3,"offset":0,"count":1,"type":"AI",)" + std::string(mapping),
       "blocks[0].slaveId: invalid value: integer `256`, expected u8"},
      {R"({"port":"P","slaveId":1,"fc":3,"offset":65536,"count":1,"type":"AI",)" + std::string(mapping),
       "blocks[0].offset: invalid value: integer `65536`, expected u16"},
      {R"({"port":"P","slaveId":1,"fc":3,"offset":3.0,"count":1,"type":"AI",)" + std::string(mapping),
       "blocks[0].offset: invalid type: floating point `3.0`, expected u16"},
      {R"({"port":"P","slaveId":"1","fc":3,"offset":0,"count":1,"type":"AI",)" + std::string(mapping),
       "blocks[0].slaveId: invalid type: string \"1\", expected u8"},
      {R"({"port":"P","port":"Q","slaveId":1,"fc":3,"offset":0,"count":1,"type":"AI",)" + std::string(mapping),
       "blocks[0]: duplicate field `port`"},
      {R"(["P",1])", "blocks[0]: invalid length 2, expected struct ModbusBlock with 7 elements"},
      {R"({"port":"P","slaveId":1,"fc":3,"offset":0,"count":1,"type":"AI","mapping":{"0":[{"key":"K","type":"AI"}]}})",
       "blocks[0].mapping.0[0]: missing field `dataType`"},
  };
  for (const auto& c : cases) {
    auto out = decode_document<RtuBlocksResponse>(wrap(R"({"status":"success","blocks":[)", c.block, "]}"));
    ASSERT_FALSE(out) << c.block;
    EXPECT_EQ(without_position(out.error.text()), c.want) << c.block;
    // The comparison above has removed the position, so its presence is checked apart, on the raw
    // message.
    EXPECT_NE(out.error.message.find(" at line "), std::string::npos);
  }
}

// Map keys are treated differently from record fields: `port` given twice is refused in the test
// above, but "0" given twice is accepted. The second list replaces the first and is not joined to
// it, hence one entry, B.
TEST(RtuBlocksResponse, RepeatedMappingKeyKeepsTheLaterList) {
  auto out = decode_document<ModbusBlock>(
      R"({"port":"P","slaveId":1,"fc":1,"offset":0,"count":1,"type":"DI","mapping":{)"
      R"("0":[{"key":"A","type":"DI","dataType":"Int16","byteOrder":"ABCD"}],)"
      R"("0":[{"key":"B","type":"DI","dataType":"Int16","byteOrder":"ABCD"}]}})");
  ASSERT_TRUE(out) << out.error.text();
  ASSERT_EQ(out.value->mapping.at("0").size(), 1u);
  EXPECT_EQ(out.value->mapping.at("0")[0].key, "B");
}

}  // namespace
}  // namespace tavrix::database::records
