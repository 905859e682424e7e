/*
 * Checks the steps that turn a requested value and a tag into a device write: the value to send,
 * the register number in the address, and the Modbus port, slave, function code and offset. All
 * are called directly, with settings given as text and no database. The last test ties writing to
 * polling: a write must go to the place the polling plan reads, or be refused with a reason.
 */
#include "tags/control/control_target.h"

#include <gtest/gtest.h>

#include "devices/modbus/write_entry.h"

namespace tavrix::tags::control {
namespace {

TEST(ControlValue, ExpressionElseInverseScale) {
  struct Case {
    double requested;
    std::optional<std::string> write_expr;
    std::optional<double> scale;
    double want;
  };
  // Only a positive scale divides, as in 50 / 10 = 5; with 0, a negative scale or none, the value
  // passes through.
  const Case cases[] = {
      {2, "x*10", 4, 20},     // the expression wins; scale is not applied
      {50, std::nullopt, 10, 5},
      {50, "", 10, 5},        // an empty expression counts as absent
      {50, "  ", 10, 50},     // blanks count as present: neither applies
      {50, std::nullopt, 1, 50},
      {50, std::nullopt, 0, 50},
      {50, std::nullopt, -2, 50},
      {50, std::nullopt, std::nullopt, 50},
      {3, "x +", std::nullopt, 3},  // an expression that fails keeps the value
  };
  for (const auto& c : cases)
    EXPECT_EQ(control_value(c.requested, c.write_expr, c.scale).value, c.want) << c.write_expr.value_or("NULL");
}

TEST(ControlRegister, ReadsTheLastColonPieceTheWholeTextOrTheLastUnderscorePiece) {
  struct Case {
    const char* address;
    std::optional<std::int32_t> want;
  };
  // A ":virtual" ending is dropped before the last piece is taken, so "5:virtual" gives 5.
  // "4294967296" is 2^32: it must give nothing, not wrap round to 0.
  const Case cases[] = {
      {"40001", 40001},          {"1:3:40005", 40005}, {"COM3_AO_40010", 40010}, {"5:virtual", 5},
      {"40001:virtual", 40001},  {"0", 0},             {"-7", -7},               {"+12", 12},
      {"abc", std::nullopt},     {"1:x", std::nullopt}, {"", std::nullopt},      {"4294967296", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(control_register(c.address), c.want) << c.address;
}

TEST(ModbusTarget, WritesWhereThePollingPlanReads) {
  // The first entry is also the fallback for unknown labels. In the third, only the low byte of
  // the slave id counts, so 256 becomes 0, the Modbus broadcast address, and a write to it is
  // refused.
  const PortMap ports = port_map_from_settings(
      "tcp",
      R"([{"ip":"127.0.0.1","port":5020,"slaveId":3,"port_label":"PLC1"},
          {"ip":"127.0.0.1","port":5021,"slaveId":4,"port_label":"COM7"},
          {"ip":"127.0.0.1","port":5022,"slaveId":256,"port_label":"ZERO"}])",
      std::nullopt);
  const std::string p1 = "127.0.0.1:5020";
  // error is compared only in rows that expect no target.
  struct Case {
    ModbusTag tag;
    std::optional<ModbusTarget> want;
    const char* error;
  };
  // A target is endpoint, slave id, function code and offset. Code 6 writes one register and 5
  // writes one coil. "12" gives offset 11, since register numbers start at 1, and the tag type
  // then picks the code. Numbers in the 30000 and 10000 ranges name read-only tables, so those
  // rows are refused.
  const Case cases[] = {
      {{"T", "40001", "AO", "PLC1"}, ModbusTarget{p1, 3, 6, 0}, ""},
      {{"T", "40000", "AO", "PLC1"}, ModbusTarget{p1, 3, 6, 0}, ""},    // polled at 0, not 65535
      {{"T", "12", "AO", "PLC1"}, ModbusTarget{p1, 3, 6, 11}, ""},      // polled as a holding register
      {{"T", "12", "AI", "PLC1"}, ModbusTarget{p1, 3, 6, 11}, ""},
      {{"T", "12", "BO", "PLC1"}, ModbusTarget{p1, 3, 5, 11}, ""},
      {{"T", "1", "BO", "PLC1"}, ModbusTarget{p1, 3, 5, 0}, ""},
      {{"T", "25000", "AO", "PLC1"}, ModbusTarget{p1, 3, 6, 24999}, ""},  // not offset 0
      {{"T", "25000", "BO", "PLC1"}, ModbusTarget{p1, 3, 5, 24999}, ""},
      {{"T", "50001", "AI", "PLC1"}, ModbusTarget{p1, 3, 6, 50000}, ""},
      {{"T", "COM3_AO_40010", "AO", " plc1 "}, ModbusTarget{p1, 3, 6, 9}, ""},
      {{"T", "40001", "AO", "unknown"}, ModbusTarget{p1, 3, 6, 0}, ""},  // the plan's fallback port
      // No comm_port: the serial port named in the tag id, as the plan chooses it.
      {{"RTU_COM7_1", "40003", "AO", std::nullopt}, ModbusTarget{"127.0.0.1:5021", 4, 6, 2}, ""},
      {{"RTU_COM7_1", "40003", "AO", " "}, ModbusTarget{"127.0.0.1:5021", 4, 6, 2}, ""},
      {{"T", "30005", "AI", "PLC1"}, std::nullopt, devices::modbus::kUnsupportedWriteFcText},
      {{"T", "10005", "BI", "PLC1"}, std::nullopt, kDiscreteInputText},
      {{"T", "1:3:40005", "AO", "PLC1"}, std::nullopt,
       "Modbus write refused: address '1:3:40005' names no register that polling reads"},
      {{"T", "70000", "AO", "PLC1"}, std::nullopt,
       "Modbus write refused: address '70000' names no register that polling reads"},
      {{"T", "40001", "AO", "ZERO"}, std::nullopt, kBroadcastSlaveText},
  };
  for (const auto& c : cases) {
    auto got = modbus_target(c.tag, ports);
    if (c.want) {
      // Stops the test on an unexpected refusal, because the next line reads the target.
      ASSERT_TRUE(got) << c.tag.address << ": " << got.error();
      EXPECT_EQ(*got, *c.want) << c.tag.address << " " << c.tag.type;
    } else {
      ASSERT_FALSE(got) << c.tag.address;
      EXPECT_EQ(got.error(), c.error) << c.tag.address;
    }
  }
  // With no ports at all there is no fallback either, so even a well-formed tag is refused.
  auto none = modbus_target({"T", "40001", "AO", "PLC1"}, PortMap{});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), kNoModbusPortText);
}

}  // namespace
}  // namespace tavrix::tags::control
