// Writes of every data type and byte order against a real pymodbus slave: the registers the
// slave then holds, read back over Modbus, and decoded by the poller's own rule to the value the
// write reported; a value the type cannot hold is refused and never reaches the slave.
#include "devices/modbus/value_encoding.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "core/number_text.h"
#include "devices/modbus/peers.h"
#include "devices/modbus/value_decoding.h"
#include "devices/modbus/write_entry.h"

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::uint16_t>;

// The position in this array is also the index into Case::registers, so adding or moving an order
// means changing each row of kCases and the loop bound of 4 as well.
constexpr const char* kOrders[] = {"ABCD", "CDAB", "BADC", "DCBA"};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One value, written in each of the four byte orders. A row has either its registers and a null
// refusal, or no registers and a refusal text; the test branches on refusal alone. Example:
// 70000.6 as Int32 is rounded to 70001 = 0x00011171, so ABCD holds {0x0001, 0x1171} and BADC
// {0x0100, 0x7111}.
struct Case {
  const char* type;
  // The number as asked for, before rounding. Integer types round it, so 12.7 is held as 13, but
  // 32767.5 does not fit Int16, and the refusal quotes it unrounded.
  double value;
  Words registers[4];  // in kOrders' order; empty: refused
  const char* refusal;  // the whole text, when refused
};

// The registers were worked out with Python's struct module, not with the code under test.
const Case kCases[] = {
    {"Int16", -5, {{0xFFFB}, {0xFFFB}, {0xFFFB}, {0xFFFB}}, nullptr},
    {"Int16", 12.7, {{13}, {13}, {13}, {13}}, nullptr},
    {"Int16", -12.5, {{0xFFF3}, {0xFFF3}, {0xFFF3}, {0xFFF3}}, nullptr},  // half away from zero: -13
    {"Int16", 32767, {{0x7FFF}, {0x7FFF}, {0x7FFF}, {0x7FFF}}, nullptr},
    {"Int16", -32768, {{0x8000}, {0x8000}, {0x8000}, {0x8000}}, nullptr},
    {"Int16", 32768, {}, "Modbus write refused: tag 'T' is Int16 and holds -32768 to 32767, not 32768"},
    {"Int16", 32767.5, {}, "Modbus write refused: tag 'T' is Int16 and holds -32768 to 32767, not 32767.5"},
    {"Int16", 1e20, {}, "Modbus write refused: tag 'T' is Int16 and holds -32768 to 32767, not 1e+20"},
    {"Int16", kNaN, {}, "Modbus write refused: tag 'T' is Int16 and holds -32768 to 32767, not NaN"},
    {"UInt16", -5, {}, "Modbus write refused: tag 'T' is UInt16 and holds 0 to 65535, not -5"},
    {"UInt16", 12.7, {{13}, {13}, {13}, {13}}, nullptr},
    {"UInt16", 65535, {{0xFFFF}, {0xFFFF}, {0xFFFF}, {0xFFFF}}, nullptr},
    {"UInt16", 65536, {}, "Modbus write refused: tag 'T' is UInt16 and holds 0 to 65535, not 65536"},
    {"UInt16", kNaN, {}, "Modbus write refused: tag 'T' is UInt16 and holds 0 to 65535, not NaN"},
    {"Int32", -5, {{0xFFFF, 0xFFFB}, {0xFFFB, 0xFFFF}, {0xFFFF, 0xFBFF}, {0xFBFF, 0xFFFF}}, nullptr},
    {"Int32", 70000.6, {{0x0001, 0x1171}, {0x1171, 0x0001}, {0x0100, 0x7111}, {0x7111, 0x0100}}, nullptr},
    {"Int32", 2147483647, {{0x7FFF, 0xFFFF}, {0xFFFF, 0x7FFF}, {0xFF7F, 0xFFFF}, {0xFFFF, 0xFF7F}}, nullptr},
    {"Int32", 2147483648.0, {},
     "Modbus write refused: tag 'T' is Int32 and holds -2147483648 to 2147483647, not 2147483648"},
    {"Int32", kNaN, {}, "Modbus write refused: tag 'T' is Int32 and holds -2147483648 to 2147483647, not NaN"},
    {"UInt32", -5, {}, "Modbus write refused: tag 'T' is UInt32 and holds 0 to 4294967295, not -5"},
    {"UInt32", 2999999999.6, {{0xB2D0, 0x5E00}, {0x5E00, 0xB2D0}, {0xD0B2, 0x005E}, {0x005E, 0xD0B2}}, nullptr},
    {"UInt32", 4294967295.0, {{0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}}, nullptr},
    {"UInt32", 4294967296.0, {}, "Modbus write refused: tag 'T' is UInt32 and holds 0 to 4294967295, not 4294967296"},
    {"UInt32", kNaN, {}, "Modbus write refused: tag 'T' is UInt32 and holds 0 to 4294967295, not NaN"},
    {"Float32", -21.5, {{0xC1AC, 0}, {0, 0xC1AC}, {0xACC1, 0}, {0, 0xACC1}}, nullptr},
    {"Float32", 21.5, {{0x41AC, 0}, {0, 0x41AC}, {0xAC41, 0}, {0, 0xAC41}}, nullptr},
    {"Float32", std::numeric_limits<float>::max(),
     {{0x7F7F, 0xFFFF}, {0xFFFF, 0x7F7F}, {0x7F7F, 0xFFFF}, {0xFFFF, 0x7F7F}}, nullptr},
    {"Float32", 3.5e38, {},
     "Modbus write refused: tag 'T' is Float32 and holds -3.4028235e+38 to 3.4028235e+38, not 3.5e+38"},
    {"Float32", kNaN, {}, "Modbus write refused: tag 'T' is Float32 and holds -3.4028235e+38 to 3.4028235e+38, not NaN"},
    {"Float64", -21.5,
     {{0xC035, 0x8000, 0, 0}, {0, 0, 0x8000, 0xC035}, {0x35C0, 0x0080, 0, 0}, {0, 0, 0x0080, 0x35C0}}, nullptr},
    {"Float64", 0.1,
     {{0x3FB9, 0x9999, 0x9999, 0x999A},
      {0x999A, 0x9999, 0x9999, 0x3FB9},
      {0xB93F, 0x9999, 0x9999, 0x9A99},
      {0x9A99, 0x9999, 0x9999, 0xB93F}},
     nullptr},
    {"Float64", std::numeric_limits<double>::max(),
     {{0x7FEF, 0xFFFF, 0xFFFF, 0xFFFF},
      {0xFFFF, 0xFFFF, 0xFFFF, 0x7FEF},
      {0xEF7F, 0xFFFF, 0xFFFF, 0xFFFF},
      {0xFFFF, 0xFFFF, 0xFFFF, 0xEF7F}},
     nullptr},
    {"Float64", kInf, {},
     "Modbus write refused: tag 'T' is Float64 and holds -1.7976931348623157e+308 to 1.7976931348623157e+308, "
     "not inf"},
    {"Float64", kNaN, {},
     "Modbus write refused: tag 'T' is Float64 and holds -1.7976931348623157e+308 to 1.7976931348623157e+308, "
     "not NaN"},
};

// Owns the list and the connector that options() points to, so it has to stay in place until the
// last write made with those options has returned.
struct EncodingWriter {
  PendingWriteList writes;
  LibmodbusConnector connector;
  WriteOptions options() { return WriteOptions{&writes, &connector}; }
};

// An accepted value is checked in three ways: the raw registers, the text the poller's decoder
// makes of them, and the value the write returned. The raw registers are the strictest of these,
// since the text of a float shows only two decimals.
TEST(WriteEncoding, EveryDataTypeAndByteOrderReadsBackFromARealSlaveAsWritten) {
  testing::PymodbusTcpPeer slave;
  EncodingWriter tcp;
  // Reads go over this separate connection, so the registers compared below come from the slave
  // and not from what the write reported.
  auto reader = tcp.connector.connect_tcp(*parse_tcp_endpoint(slave.endpoint()), 2s);
  ASSERT_TRUE(reader.ok()) << reader.error();
  (*reader)->set_slave(1);

  // Rows start four registers apart because Float64, the widest type, fills four: row 0 has
  // registers 0 to 3, row 1 has 4 to 7. The four orders of one row overwrite each other in turn.
  for (std::size_t row = 0; row < std::size(kCases); ++row) {
    const Case& c = kCases[row];
    // Each row has its own registers, so a refused row's stay untouched by the others.
    const auto address = static_cast<std::uint16_t>(4 * row);
    for (std::size_t o = 0; o < 4; ++o) {
      const std::string what = std::string(c.type) + " " + kOrders[o] + " " + core::shortest_decimal(c.value);
      // Function code 6 is asked for with the two- and four-register types too; the encoder
      // changes it where needed. "T" is the tag name that the refusal texts quote.
      auto written = native_modbus_write(slave.endpoint(), 1, 6, address, WriteValue{c.value, c.type, kOrders[o], "T"},
                                         tcp.options());
      if (c.refusal != nullptr) {
        ASSERT_FALSE(written.ok()) << what;
        EXPECT_EQ(written.error(), c.refusal) << what;
        // There is nothing to read back for a refused value; the loop after this one checks that
        // the slave saw no write at its address.
        continue;
      }
      ASSERT_TRUE(written.ok()) << what << ": " << written.error();
      Words held;
      ASSERT_TRUE((*reader)->read(3, address, static_cast<std::uint16_t>(c.registers[o].size()), 2s, held).ok());
      EXPECT_EQ(held, c.registers[o]) << what;
      // The poller reads back the value asked (an integer type's rounded), and the write
      // reported that value as the one the device holds.
      const bool is_float = find_data_type(c.type)->kind == DataType::Kind::kFloat;
      // std::round takes halves away from zero, which is the rule the encoder has to match: -12.5
      // becomes -13, held as 0xFFF3.
      const double want = is_float ? c.value : std::round(c.value);
      EXPECT_EQ(decode_registers(held, c.type, kOrders[o]),
                is_float ? core::two_decimals(want) : core::shortest_decimal(want))
          << what;
      // Both sides are narrowed to float, so the comparison is about the single the registers hold
      // and not about which double the write uses to report it.
      if (std::string_view(c.type) == "Float32") {
        EXPECT_EQ(static_cast<float>(*written), static_cast<float>(want)) << what;
      } else {
        EXPECT_EQ(*written, want) << what;
      }
    }
  }
  // Nothing of a refused row reached the slave.
  for (std::size_t row = 0; row < std::size(kCases); ++row) {
    if (kCases[row].refusal == nullptr) continue;
    for (const auto& line : slave.process().lines()) {
      // The slave prints a write as "SET", function code, address and words, for example "SET 16
      // 20 16812 0". Lines of another kind are ruled out by their first word, whatever the two
      // numbers then contain.
      std::istringstream fields(line);
      std::string set;
      int fc = 0;
      std::size_t address = 0;
      fields >> set >> fc >> address;
      // Comparing the start address is enough, because each write of a row begins at 4 * row.
      EXPECT_FALSE(set == "SET" && address == 4 * row) << line;
    }
  }
}

// A value of two registers has to travel in one request, since two single-register writes would
// leave the device holding half of the new value in between. So fc 6 becomes 16 for Float32 but
// stays 6 for Int16.
TEST(WriteEncoding, WideTypesGoAsOneMultipleRegisterRequest) {
  testing::PymodbusTcpPeer slave;
  EncodingWriter tcp;
  ASSERT_TRUE(native_modbus_write(slave.endpoint(), 1, 6, 20, WriteValue{21.5, "Float32"}, tcp.options()).ok());
  // 21.5 is 0x41AC0000 as a single, so the words are 0x41AC = 16812 and 0. No byte order was
  // given, and the high word comes first as in ABCD.
  EXPECT_FALSE(slave.process().wait_line("SET 16 20 16812 0").empty());
  ASSERT_TRUE(native_modbus_write(slave.endpoint(), 1, 6, 30, WriteValue{-2, "Int16"}, tcp.options()).ok());
  // -2 in sixteen-bit two's complement is 0xFFFE = 65534.
  EXPECT_FALSE(slave.process().wait_line("SET 6 30 65534").empty());
  // Asked for as fc 16, even a one-register type goes that way.
  ASSERT_TRUE(native_modbus_write(slave.endpoint(), 1, 16, 40, WriteValue{7, "UInt16"}, tcp.options()).ok());
  EXPECT_FALSE(slave.process().wait_line("SET 16 40 7").empty());
}

// Calls encode_write directly, with no slave or connector, to check the request it builds and the
// value it says the device will hold.
TEST(WriteEncoding, CoilsFunctionCodesAndDataTypes) {
  struct Case {
    std::uint8_t fc;
    WriteValue value;
    // The function code of the built request, which can differ from the one asked for: Float32
    // asked for as 6 leaves as 16.
    std::uint8_t wire_fc;
    Words words;
    double held;
    // When this is set, wire_fc, words and held are not compared.
    const char* refusal;
  };
  const Case cases[] = {
      {5, WriteValue{0.5}, 5, {1}, 1, nullptr},
      {5, WriteValue{0}, 5, {0}, 0, nullptr},
      {5, WriteValue{-1}, 5, {0}, 0, nullptr},
      {5, WriteValue{kNaN}, 5, {0}, 0, nullptr},  // a coil is on only above 0
      {5, WriteValue{7, "Float64"}, 5, {1}, 1, nullptr},  // the data type plays no part in a coil
      {6, WriteValue{-0.4}, 6, {0}, 0, nullptr},
      {6, WriteValue{0.1, "Float32"}, 16, {0x3DCC, 0xCCCD}, 0.1, nullptr},  // the single nearest 0.1, shown as 0.1
      {3, WriteValue{1}, 0, {}, 0, kUnsupportedWriteFcText},
      {6, WriteValue{1, "int16"}, 0, {}, 0,
       "Modbus write refused: address 9 has the data type 'int16', which cannot be written "
       "(Int16, UInt16, Int32, UInt32, Float32 or Float64)"},
      {6, WriteValue{1, ""}, 0, {}, 0,
       "Modbus write refused: address 9 has the data type '', which cannot be written "
       "(Int16, UInt16, Int32, UInt32, Float32 or Float64)"},
  };
  for (const auto& c : cases) {
    // None of the values carries a tag name, so the data type refusals name address 9 instead.
    auto e = encode_write(c.fc, 9, c.value);
    const std::string what = std::to_string(c.fc) + " " + c.value.data_type + " " + core::shortest_decimal(c.value.value);
    if (c.refusal != nullptr) {
      ASSERT_FALSE(e.ok()) << what;
      EXPECT_EQ(e.error(), c.refusal) << what;
      continue;
    }
    ASSERT_TRUE(e.ok()) << what << ": " << e.error();
    EXPECT_EQ(e->fc, c.wire_fc) << what;
    EXPECT_EQ(e->words, c.words) << what;
    // This is an exact comparison of doubles. The single 0x3DCCCCCD widened to double is
    // 0.10000000149..., which would not equal 0.1, so the encoder has to report the short decimal
    // form.
    EXPECT_EQ(e->value, c.held) << what;
  }
}

// COM3 is a serial port, so an accepted write would be queued and then wait for a port loop, and
// none runs here. The range check therefore has to come before the queue.
TEST(WriteEncoding, ARefusedSerialWriteIsNeverQueued) {
  PendingWriteList writes;
  LibmodbusConnector connector;
  auto written = native_modbus_write("COM3", 1, 6, 0, WriteValue{70000, "Int16", "ABCD", "AO_7"},
                                     WriteOptions{&writes, &connector});
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Modbus write refused: tag 'AO_7' is Int16 and holds -32768 to 32767, not 70000");
  // A write that times out leaves the list empty too, so this count shows that nothing was queued
  // only together with the refusal text above.
  EXPECT_EQ(writes.size(), 0u);
}

// The arguments are the JSON value, data type, byte order and tag, then the address. Digits in a
// string are not converted: "12" is refused, and the text keeps its quotes to show that it was a
// string.
TEST(WriteEncoding, ARequestValueThatIsNotANumberIsRefusedNamingIt) {
  using nlohmann::json;
  auto refused = requested_write_value(json("12"), json("Int16"), json(), json("AO_7"), 3);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Modbus write refused: tag 'AO_7' got \"12\", which is not a number");
  // A null value is reported as "no value", and with a null tag the text falls back to the
  // address.
  refused = requested_write_value(json(), json(), json(), json(), 3);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Modbus write refused: address 3 got no value, which is not a number");
  auto taken = requested_write_value(json(2.5), json("Float32"), json("CDAB"), json("AO_7"), 3);
  ASSERT_TRUE(taken.ok());
  EXPECT_EQ(taken->value, 2.5);
  EXPECT_EQ(taken->data_type, "Float32");
  EXPECT_EQ(taken->byte_order, "CDAB");
  EXPECT_EQ(taken->tag, "AO_7");
  // Without a data type a register is written as a tag without one is polled: Int16.
  EXPECT_EQ(requested_write_value(json(1), json(), json(), json(), 3)->data_type, "Int16");
}

}  // namespace
}  // namespace tavrix::devices::modbus
