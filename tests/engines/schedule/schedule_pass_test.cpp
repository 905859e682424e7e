// Schedule passes against a real project database, a local HTTP server in place of the loopback
// API and a real Modbus TCP slave.
#include "engines/schedule/schedule_pass.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/logging.h"
#include "engines/schedule/schedule_fixture.h"
#include "engines/schedule/schedule_texts.h"
#include "testing/eventually.h"
#include "testing/loopback_port.h"
#include "testing/modbus_slave.h"

namespace tavrix::engines::schedule {
namespace {

using testing::grid_json;
using testing::monday;
using tavrix::testing::ReceivedWrite;

class SchedulePassTest : public testing::ScheduleTest {};

// All four rows are read, but the disabled one and the one without a grid yield no write. At 08:10
// the target is 1: "held" has it exactly, while 0.9999999 in "near" is not close enough to skip.
TEST_F(SchedulePassTest, WritesOnlyWhatTagCacheDoesNotHoldExactly) {
  const std::string on = R"({"grid":)" + grid_json({{1, 16}}) + "}";
  add_schedule("held", on);
  add_schedule("near", on);
  add_schedule("off", on, /*enabled=*/false);
  add_schedule("broken", R"({"inverted":true})");
  cache_.insert("held", 1.0);
  cache_.insert("near", 0.9999999);
  const auto rows = read_schedule_rows(shared_);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(evaluate_schedules(rows, local_moment(monday(8, 10)), cache_),
            (std::vector<ScheduleWrite>{{"near", 1.0}}));
  cache_.insert("held", std::nan(""));  // NaN is never the target
  // 09:00 is slot 18, which is off, so the target is 0. NaN compares unequal to every number, so
  // "held" is written; "near" still has its old value because evaluating does not touch TagCache.
  EXPECT_EQ(evaluate_schedules(rows, local_moment(monday(9, 0)), cache_),
            (std::vector<ScheduleWrite>{{"held", 0.0}, {"near", 0.0}}));
}

TEST_F(SchedulePassTest, VirtualTagsGetCacheEventAndIngest) {
  add_tag("V1", "VA", "1", "PLC1");  // a virtual type goes the virtual way whatever its port
  // A port of blanks only counts as no port, so this AO tag is virtual as well.
  add_tag("A1", "AO", "40001", "  ");
  add_schedule("V1", R"({"grid":)" + grid_json({{1, 16}}) + R"(,"activeValue":21.5})");
  // An empty grid is off at all times and inverted turns that into on; with no activeValue given,
  // the target is 1.
  add_schedule("A1", R"({"grid":[],"inverted":true})");
  core::LogCapture capture;
  pass(monday(8, 0));
  EXPECT_EQ(cache_.get("V1"), 21.5);
  EXPECT_EQ(cache_.get("A1"), 1.0);
  const auto events = sink_.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, kTagUpdatesEvent);
  // The value travels as text in its shortest form: "21.5" here and "1", not "1.0", below.
  EXPECT_EQ(events[0].second, R"([{"key":"V1","type":"VA","value":"21.5"}])");
  EXPECT_EQ(events[1].second, R"([{"key":"A1","type":"AO","value":"1"}])");
  EXPECT_EQ(ingested(), (std::vector<std::string>{R"({"tags":[{"key":"V1","type":"VA","value":"21.5"}]})",
                                                  R"({"tags":[{"key":"A1","type":"AO","value":"1"}]})"}));
  EXPECT_TRUE(capture.contains(fmt::format(kVirtualUpdateText, "V1", "21.5")));
  pass(monday(8, 5));  // TagCache now holds the targets
  EXPECT_EQ(sink_.events().size(), 2u);
  EXPECT_EQ(ingested().size(), 2u);
}

TEST_F(SchedulePassTest, AMissingTagIsReportedOnceAndHeldInTheCache) {
  // The empty grid makes inactiveValue the target at any hour. The first pass puts 4 into TagCache
  // although no such tag exists, so the second finds its target held and has nothing to write.
  add_schedule("ghost", R"({"grid":[],"inactiveValue":4})");
  core::LogCapture capture;
  pass(monday(8, 0));
  pass(monday(8, 1));
  EXPECT_EQ(capture.count(std::string(kTagNotFoundText) + "ghost"), 1u);
  EXPECT_EQ(cache_.get("ghost"), 4.0);
  EXPECT_TRUE(ingested().empty());
}

TEST_F(SchedulePassTest, AFailedIngestIsReportedOnce) {
  add_tag("V1", "VD", "1");
  add_schedule("V1", R"({"grid":[],"inactiveValue":3})");
  // Stopped before the pass, so the ingest post fails while the cache update still goes through.
  server_->stop();
  core::LogCapture capture;
  pass(monday(8, 0));
  EXPECT_EQ(cache_.get("V1"), 3.0);  // the value is the engine's own, the store is best effort
  EXPECT_EQ(capture.count("Schedule write failed for V1"), 1u);
}

class ScheduleDeviceTest : public testing::ScheduleTest {
 protected:
  tavrix::testing::LibmodbusServer slave_{1000};
};

TEST_F(ScheduleDeviceTest, WritesTheRegisterThePlanPollsAtTheTagsSlave) {
  tcp_port(slave_.port(), 7);
  add_tag("HR", "AI", "40010", "PLC1");
  // The port label matches regardless of case: "plc1" finds the port labelled "PLC1".
  add_tag("CO", "BO", "3", "plc1");
  add_schedule("HR", R"({"grid":[],"inactiveValue":1234})");
  add_schedule("CO", R"({"grid":)" + grid_json({{1, 16}}) + "}");
  core::LogCapture capture;
  pass(monday(8, 0));
  // Each entry is slave, function code, address, value. Addresses count from 0: 40010 is register
  // 9 and coil 3 is address 2. Function 6 writes a register; function 5 writes a coil and sends
  // 0xFF00 for on.
  EXPECT_EQ(slave_.writes(), (std::vector<ReceivedWrite>{{7, 6, 9, 1234}, {7, 5, 2, 0xFF00}}));
  EXPECT_EQ(slave_.holding(9), 1234);
  EXPECT_TRUE(slave_.coil(2));
  EXPECT_TRUE(capture.contains(
      fmt::format(kFiringText, "127.0.0.1:" + std::to_string(slave_.port()), 7, 6, 9, "1234")));
  // TagCache is left to the next poll, so the next pass writes again, without a new line.
  EXPECT_FALSE(cache_.get("HR"));
  pass(monday(8, 1));
  EXPECT_EQ(slave_.writes().size(), 4u);
  // Two lines for four writes: one for each tag, from the first pass.
  EXPECT_EQ(capture.count("Firing command to Modbus"), 2u);
}

// 0.5 is neither on nor off, and 30001 is an input register, which Modbus masters can only read.
// Both are refused before a request goes out, so the slave sees nothing in either pass.
TEST_F(ScheduleDeviceTest, AValueTheDeviceCannotHoldIsRefusedAndReportedOnce) {
  tcp_port(slave_.port());
  add_tag("CO", "BO", "3", "PLC1");
  add_tag("IR", "AO", "30001", "PLC1");
  add_schedule("CO", R"({"grid":[],"inactiveValue":0.5})");
  add_schedule("IR", R"({"grid":[],"inactiveValue":5})");
  core::LogCapture capture;
  pass(monday(8, 0));
  pass(monday(8, 1));
  EXPECT_TRUE(slave_.writes().empty());
  EXPECT_EQ(capture.count(fmt::format(kWriteFailedText, "CO", std::string(kCoilValueText) + " (value 0.5)")), 1u);
  EXPECT_EQ(capture.count(fmt::format(kWriteFailedText, "IR", kReadOnlyRegisterText)), 1u);
}

TEST_F(ScheduleDeviceTest, ATagIsWrittenThroughItsExpressionAndDataTypeOrRefused) {
  tcp_port(slave_.port());
  add_tag("F", "AO", "40021", "PLC1", "Float32");
  add_tag("S", "AO", "40031", "PLC1");
  // The expression turns the schedule's value into the one for the device: 2.57 becomes 25.7, and
  // the Int16 register gets 26.
  ASSERT_TRUE(pool_.execute("UPDATE tags SET write_expr = 'x * 10' WHERE id = 'S'").ok());
  add_tag("BIG", "AO", "40041", "PLC1");
  add_schedule("F", R"({"grid":[],"inactiveValue":21.5})");
  add_schedule("S", R"({"grid":[],"inactiveValue":2.57})");
  add_schedule("BIG", R"({"grid":[],"inactiveValue":70000})");
  core::LogCapture capture;
  pass(monday(8, 0));
  pass(monday(8, 1));
  // 21.5 is 0x41AC0000 as a 32-bit float. The high word goes to the lower address, so register 20
  // gets 0x41AC and register 21 gets 0.
  EXPECT_EQ(slave_.holding(20), 0x41AC);  // 21.5 as a Float32, both registers in one request
  EXPECT_EQ(slave_.holding(21), 0);
  EXPECT_EQ(slave_.holding(30), 26);  // 2.57 * 10, rounded
  // 70000 is above the Int16 limit of 32767; the write is refused, not cut down to fit, and the
  // register keeps its initial 0.
  EXPECT_EQ(slave_.holding(40), 0);
  EXPECT_EQ(capture.count(fmt::format(kWriteFailedText, "BIG",
                                      "Modbus write refused: tag 'BIG' is Int16 and holds -32768 to 32767, not 70000")),
            1u);
}

TEST_F(ScheduleDeviceTest, AFailingWriteIsReportedOncePerChange) {
  tcp_port(tavrix::testing::closed_loopback_port());  // nothing listens there
  add_tag("HR", "AO", "40001", "PLC1");
  add_schedule("HR", R"({"grid":[],"inactiveValue":5})");
  core::LogCapture capture;
  // Three passes fail in the same way and give one line.
  for (int i = 0; i < 3; ++i) pass(monday(8, i));
  EXPECT_EQ(capture.count("Schedule write failed for HR"), 1u);
  // Replaces the stored port, and the next pass already uses it. That first success after the
  // failures gives the recovery line.
  tcp_port(slave_.port());
  pass(monday(8, 4));
  EXPECT_EQ(slave_.writes(), (std::vector<ReceivedWrite>{{7, 6, 0, 5}}));
  EXPECT_EQ(capture.count(fmt::format(kWriteRecoveredText, "HR")), 1u);
}

TEST_F(ScheduleDeviceTest, ASerialTagIsQueuedForItsPortLoop) {
  set_config("ui_commType", "rtu");
  set_config("rtuConfig", R"([{"port":"/dev/ttyUSB0","slaveId":3}])");
  add_tag("HR", "AO", "40005", "/dev/ttyUSB0");
  add_schedule("HR", R"({"grid":[],"inactiveValue":8})");
  // This thread plays the port's loop, taking the write from the queue while pass() runs on the
  // test's own thread.
  std::thread loop([&] {
    tavrix::testing::eventually([&] {
      for (auto& w : writes_.take([](const devices::modbus::PendingWrite&) { return true; })) {
        EXPECT_EQ(w.port, "/dev/ttyUSB0");
        // The tag names no slave, so 3 comes from the slaveId of its port's entry. Address 4 is
        // 40005 counted from 0.
        EXPECT_EQ(w.slave, 3);
        EXPECT_EQ(w.write.fc, 6);
        EXPECT_EQ(w.address, 4);
        EXPECT_EQ(w.write.words, std::vector<std::uint16_t>{8});
        // Answers only if begin() agrees; the empty answer stands for a write without an error.
        if (w.begin()) w.answer({});
        return true;
      }
      return false;
    });
  });
  pass(monday(8, 0));
  // The thread uses writes_ and locals of this test, and destroying a std::thread that was not
  // joined ends the process.
  loop.join();
}

}  // namespace
}  // namespace tavrix::engines::schedule
