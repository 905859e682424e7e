// When a schedule is on, what it writes, and where a device tag's write goes.
#include "engines/schedule/schedule_rules.h"

#include <gtest/gtest.h>

#include "core/json/record.h"
#include "engines/schedule/schedule_fixture.h"
#include "engines/schedule/schedule_texts.h"
#include "tags/port_map.h"

namespace tavrix::engines::schedule {
namespace {

using testing::grid_json;
using testing::local_time;

// A text that does not decode fails the test but yields default data, so the caller's loop goes on
// to its other cases instead of reading a missing value.
database::records::ScheduleData data_of(const std::string& text) {
  auto d = core::json::decode_document<database::records::ScheduleData>(text);
  EXPECT_TRUE(d) << text << ": " << d.error.text();
  return d ? *d.value : database::records::ScheduleData{};
}

TEST(LocalMoment, TakesWeekdaySlotAndDateFromLocalTime) {
  // A slot is a half hour counted from midnight: 08:29:59 is 8 * 2 = 16, 08:30 is 17 and 23:59 is
  // 47. Weekdays count from Sunday as 0, so Monday 4 March 2024 is 1 and Sunday 10 March is 0.
  const LocalMoment m = local_moment(local_time(2024, 3, 4, 8, 29, 59));
  EXPECT_EQ(m.weekday, 1);
  EXPECT_EQ(m.slot, 16);
  EXPECT_EQ(m.date, "2024-03-04");
  EXPECT_EQ(local_moment(local_time(2024, 3, 4, 8, 30)).slot, 17);
  EXPECT_EQ(local_moment(local_time(2024, 3, 10, 23, 59)).weekday, 0);
  EXPECT_EQ(local_moment(local_time(2024, 3, 10, 23, 59)).slot, 47);
}

TEST(ScheduleOn, FollowsGridWeekendPeriodAndInversion) {
  // The object is left open here; each case closes it, with or without more fields. The pairs are
  // weekday and slot, so the grid is on from 08:00 to 08:30 on Monday and Saturday.
  const std::string monday_8 = R"({"grid":)" + grid_json({{1, 16}, {6, 16}}) + "";
  struct Case {
    std::string data;
    std::chrono::system_clock::time_point at;
    // The target is the number to write, not a flag. Cases that set no activeValue or
    // inactiveValue expect 1 for on and 0 for off.
    double want;
  };
  const auto mon = [](int h, int mi, int s = 0) { return local_time(2024, 3, 4, h, mi, s); };
  // A Saturday inside an active slot, so only excludeWeekend can turn it off.
  const auto sat = local_time(2024, 3, 9, 8, 10);
  const Case cases[] = {
      {monday_8 + "}", mon(8, 0), 1},
      {monday_8 + "}", mon(8, 29, 59), 1},
      {monday_8 + "}", mon(8, 30), 0},
      {monday_8 + "}", mon(7, 59, 59), 0},
      {monday_8 + "}", local_time(2024, 3, 11, 8, 15), 1},  // every Monday
      {monday_8 + "}", sat, 1},
      {monday_8 + R"(,"excludeWeekend":true})", sat, 0},
      {monday_8 + R"(,"excludeWeekend":true})", mon(8, 5), 1},
      {monday_8 + R"(,"effectiveStart":"2024-03-05"})", mon(8, 5), 0},
      {monday_8 + R"(,"effectiveStart":"2024-03-04"})", mon(8, 5), 1},
      {monday_8 + R"(,"effectiveEnd":"2024-03-04"})", mon(8, 5), 1},  // the end day is included
      {monday_8 + R"(,"effectiveEnd":"2024-03-03"})", mon(8, 5), 0},
      {monday_8 + R"(,"effectiveStart":"","effectiveEnd":null})", mon(8, 5), 1},
      {monday_8 + R"(,"inverted":true})", mon(8, 5), 0},
      // the inversion comes last: outside the period, or on an excluded weekend, it is on
      {monday_8 + R"(,"inverted":true,"effectiveEnd":"2024-01-01"})", mon(8, 5), 1},
      {monday_8 + R"(,"inverted":true,"excludeWeekend":true})", sat, 1},
      {monday_8 + R"(,"activeValue":22.5,"inactiveValue":-3})", mon(8, 5), 22.5},
      {monday_8 + R"(,"activeValue":22.5,"inactiveValue":-3})", mon(9, 0), -3},
      {R"({"grid":[[true],[true]]})", mon(8, 5), 0},  // a short row is off
      {R"({"grid":[]})", mon(0, 0), 0},
  };
  for (const auto& c : cases) {
    // Both date limits are inclusive, and an empty or null date sets no limit. With inversion and
    // an end date already past, the period gives off and the inversion then turns that into 1.
    EXPECT_EQ(schedule_target(data_of(c.data), local_moment(c.at)), c.want) << c.data << " at " << local_moment(c.at).date
                                                                           << " slot " << local_moment(c.at).slot;
  }
}

TEST(ScheduleData, RefusesWhatTheEngineSkips) {
  // Decoding is strict: grid must be present, its cells must be booleans, values are not converted
  // from strings, and a repeated key is refused. A null is refused for inverted, although the test
  // above accepts it for effectiveEnd.
  for (const char* text : {R"({})", R"({"grid":null})", R"({"grid":[[1]]})", R"({"grid":[],"inverted":null})",
                           R"({"grid":[],"effectiveStart":5})", R"({"grid":[],"activeValue":"1"})",
                           R"({"grid":[],"grid":[]})", "\"text\"", "not json"}) {
    EXPECT_FALSE(core::json::decode_document<database::records::ScheduleData>(text)) << text;
  }
}

TEST(DeviceWrite, GoesToTheRegisterAndSlaveThePlanPollsAt) {
  // The slave id may be a number or a numeric string: 7 and "12" both work in the cases below.
  tags::PortMap ports = tags::port_map_from_settings(
      "tcp", R"([{"ip":"127.0.0.1","port":1502,"slaveId":7,"port_label":"PLC1"},
                {"ip":"127.0.0.2","port":502,"slaveId":"12","port_label":"PLC2"}])",
      std::nullopt);
  struct Case {
    std::string type, address, port, data_type;
    std::string want;  // "endpoint slave fc offset" or the refusal
  };
  // Function code 5 writes one coil and 6 one register, and offsets start at zero: 40001 becomes
  // 0, HR_40010 becomes 9 and a plain 12 becomes 11. Port labels match without regard to case or
  // outer spaces. Addresses in the 1xxxx and 3xxxx ranges are inputs, which Modbus cannot write.
  const Case cases[] = {
      {"AI", "40001", "PLC1", "Int16", "127.0.0.1:1502 7 6 0"},  // the first holding register, not 40001
      {"AO", "HR_40010", " plc2 ", "Int16", "127.0.0.2:502 12 6 9"},
      {"AO", "12", "PLC2", "Int16", "127.0.0.2:502 12 6 11"},  // AO below 10000: a holding register
      {"BO", "12", "PLC2", "Int16", "127.0.0.2:502 12 5 11"},
      {"DO", "5:virtual", "PLC1", "Int16", "127.0.0.1:1502 7 5 4"},
      {"BO", "1", "other", "Int16", "127.0.0.1:1502 7 5 0"},  // unknown label: the first port
      {"AO", "30001", "PLC1", "Int16", kReadOnlyRegisterText},
      {"BO", "10001", "PLC1", "Int16", kReadOnlyRegisterText},
      {"AO", "40001", "PLC1", "Float32", "127.0.0.1:1502 7 6 0"},  // its registers are the write's to lay out
      {"AO", "", "PLC1", "Int16", kNoRegisterText},
      {"AO", "7_x", "PLC1", "Int16", kNoRegisterText},
      {"AO", "abc", "PLC1", "Int16", kNoRegisterText},
  };
  for (const auto& c : cases) {
    // The result holds either a write or a refusal text; both become one string, so a single
    // comparison covers both kinds of case.
    auto w = device_write_for(TargetTag{c.port, c.type, c.address, c.data_type, std::nullopt, std::nullopt}, ports);
    const std::string got = w ? w->port + " " + std::to_string(w->slave) + " " + std::to_string(w->fc) + " " +
                                    std::to_string(w->offset)
                              : w.error();
    EXPECT_EQ(got, c.want) << c.type << " " << c.address << " " << c.port;
  }
  // With no ports at all there is no first port to fall back on, so even a valid address is
  // refused.
  auto none = device_write_for(TargetTag{"PLC1", "AO", "40001", "", std::nullopt, std::nullopt}, tags::PortMap{});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), kNoPortText);
}

TEST(DeviceWrite, ACoilTakesOnlyZeroOrOne) {
  // The first argument is the function code. A coil value is not rounded, so 0.5 is refused just
  // as 2 is.
  EXPECT_TRUE(check_device_value(5, 0));
  EXPECT_TRUE(check_device_value(5, 1));
  EXPECT_FALSE(check_device_value(5, 0.5));
  EXPECT_FALSE(check_device_value(5, 2));
  // A register's range is its data type's, checked by the write (value_encoding_test).
  EXPECT_TRUE(check_device_value(6, 21.5));
}

TEST(Branch, VirtualForVirtualTypesAndTagsWithoutPort) {
  EXPECT_TRUE(is_virtual_target(TargetTag{"PLC1", "VA", "1", "", std::nullopt, std::nullopt}));
  EXPECT_TRUE(is_virtual_target(TargetTag{"PLC1", "VD", "1", "", std::nullopt, std::nullopt}));
  // A port of blanks counts as no port, which makes even an AO tag virtual.
  EXPECT_TRUE(is_virtual_target(TargetTag{"  ", "AO", "1", "", std::nullopt, std::nullopt}));
  EXPECT_TRUE(is_virtual_target(TargetTag{std::nullopt, "AO", "1", "", std::nullopt, std::nullopt}));
  // The type is compared with regard to case: "va" is not a virtual type, and with a port given
  // the tag goes to the device.
  EXPECT_FALSE(is_virtual_target(TargetTag{"PLC1", "va", "1", "", std::nullopt, std::nullopt}));
  EXPECT_FALSE(is_virtual_target(TargetTag{"PLC1", "AO", "1", "", std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace tavrix::engines::schedule
