/*
 * Drives native_modbus_write along its two routes. A numeric host and port is written at once over
 * TCP and the call returns what the device holds, while a port such as COM3 goes into the
 * PendingWriteList, where the caller waits until its entry is answered, dropped or timed out. Two
 * of the serial tests play the port loop themselves by taking entries from the list; the last one
 * runs the real loop against a peer.
 */
#include "devices/modbus/write_entry.h"

#include <future>

#include <gtest/gtest.h>

#include "core/logging.h"
#include "devices/modbus/peers.h"
#include "devices/modbus/port_loop.h"

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;

// Folds success and failure into one string for comparison, so an unexpected success shows up as
// "<ok>" in the test output.
template <class T>
std::string error_of(const Result<T>& s) {
  return s.ok() ? "<ok>" : s.error();
}

// A TCP write needs only the connector; the list stays empty.
struct TcpWriter {
  PendingWriteList writes;
  LibmodbusConnector connector;
  // The options point into this object, so it must live until the write has returned.
  WriteOptions options() {
    WriteOptions o;
    o.writes = &writes;
    o.connector = &connector;
    return o;
  }
};

TEST(TcpWrite, WritesOverAConnectionOfItsOwn) {
  testing::LibmodbusServer server(100);
  TcpWriter tcp;
  // With no data type the value is written as an integer, and it is rounded to 124, not cut to
  // 123.
  auto written = native_modbus_write(server.endpoint(), 1, 6, 10, WriteValue{123.7}, tcp.options());
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_EQ(*written, 124);  // what the register now holds
  EXPECT_EQ(server.holding(10), 124);
  written = native_modbus_write(server.endpoint(), 1, 5, 11, WriteValue{2}, tcp.options());
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(*written, 1);
  EXPECT_TRUE(server.coil(11));
  // The coil was switched on just before, so reading it as off proves that NaN was really written
  // as off. NaN > 0 is false.
  EXPECT_TRUE(native_modbus_write(server.endpoint(), 1, 5, 11, WriteValue{std::nan("")}, tcp.options()).ok());
  EXPECT_FALSE(server.coil(11));
}

TEST(TcpWrite, FailuresHaveTheirTexts) {
  testing::LibmodbusServer server(100);
  TcpWriter tcp;
  struct Case {
    std::string port;
    std::uint8_t fc;
    std::uint16_t address;
    const char* want;
  };
  // The rows show the order of the checks: function code, port text, connection, then the device's
  // reply. A bad port text is reported only once the function code has passed.
  const Case cases[] = {
      {server.endpoint(), 3, 1, kUnsupportedWriteFcText},
      {"127.0.0.1", 3, 1, kUnsupportedWriteFcText},  // refused before the port is looked at
      {server.endpoint(), 6, 5000, kTcpWriteFailedText},  // exception reply: address outside the table
      {"127.0.0.1", 6, 1, kInvalidPortText},
      {"plc.local:502", 6, 1, kInvalidPortText},
      {"127.0.0.1:port", 6, 1, kInvalidPortText},
      {" 127.0.0.1:502", 6, 1, kInvalidPortText},  // the TCP text is read untrimmed
      {"127.0.0.1:" + std::to_string(testing::closed_loopback_port()), 6, 1, kTcpConnectFailedText},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of(native_modbus_write(c.port, 1, c.fc, c.address, WriteValue{1}, tcp.options())), c.want) << c.port;
}

TEST(SerialWrite, IsQueuedTrimmedAndAnsweredThroughTheList) {
  PendingWriteList writes;
  LibmodbusConnector connector;
  WriteOptions options;
  options.writes = &writes;
  options.connector = &connector;
  core::LogCapture capture;
  // The call blocks until its entry is answered, so it runs on another thread while this one plays
  // the port loop.
  auto pending = std::async(std::launch::async, [&] { return native_modbus_write(" COM3 ", 7, 6, 40, WriteValue{1.0}, options); });
  std::vector<PendingWrite> taken;
  ASSERT_TRUE(testing::eventually([&] {
    auto t = writes.take([](const PendingWrite&) { return true; });
    // The entry has to be kept alive in taken: one destroyed without an answer would give the
    // caller kWriteDroppedText.
    for (auto& w : t) taken.push_back(std::move(w));
    return !taken.empty();
  }));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].port, "COM3");
  EXPECT_EQ(taken[0].slave, 7);
  EXPECT_EQ(taken[0].address, 40);
  ASSERT_TRUE(taken[0].begin());
  taken[0].answer(make_error("Modbus error: Illegal data address"));
  EXPECT_EQ(error_of(pending.get()), "Modbus error: Illegal data address");
  // The log shows the port text as it was passed in, blanks included, although the entry holds it
  // trimmed.
  EXPECT_TRUE(capture.contains("Queueing RTU write: port= COM3  slave=7 fc=6 addr=40 val=1"));
}

TEST(SerialWrite, AnEntryDroppedUnansweredTellsItsCaller) {
  PendingWriteList writes;
  LibmodbusConnector connector;
  WriteOptions options;
  options.writes = &writes;
  options.connector = &connector;
  auto pending = std::async(std::launch::async, [&] { return native_modbus_write("commhost:502", 1, 6, 1, WriteValue{1}, options); });
  // The vector that take returns is a temporary, so the entry is destroyed unanswered inside this
  // predicate, and that is what releases the waiting caller.
  ASSERT_TRUE(testing::eventually([&] { return writes.take([](const PendingWrite&) { return true; }).size() == 1; }));
  EXPECT_EQ(error_of(pending.get()), kWriteDroppedText);
}

TEST(SerialWrite, TimesOutAndIsWithdrawnSoItNeverReachesTheDevice) {
  testing::SocatPair line;
  testing::PymodbusRtuPeer peer(line.a(), 9600, "N", 8, 1, R"({"hr":{"0":5}})");
  PendingWriteList writes;
  LibmodbusConnector connector;
  WriteOptions options;
  options.writes = &writes;
  options.connector = &connector;
  // Nobody will answer this write, so the short wait keeps the test quick.
  options.answer_wait = 200ms;
  // No loop serves the port yet.
  EXPECT_EQ(error_of(native_modbus_write(line.b(), 1, 6, 3, WriteValue{99}, options)), kWriteTimedOutText);
  EXPECT_EQ(writes.size(), 0u);

  // A loop that starts later finds nothing to execute: it reads, and the slave sees no write.
  std::stop_source stop;
  BatchChannel channel;
  PortLoopInput in;
  in.name = in.open_name = line.b();
  in.blocks = {PollBlock{line.b(), 1, 3, 0, 1, "AI", {{"0", {PollTag{"R", "AI", "Int16", "ABCD", {}, {}}}}}}};
  std::thread loop([&] { run_port_loop(in, stop.get_token(), {&channel, &writes, &connector}, {}); });
  auto batch = channel.receive(5s);
  // Stopped and joined before the ASSERT below, because a failed ASSERT returns from the test and
  // destroying a joinable std::thread ends the program.
  stop.request_stop();
  loop.join();
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->at(0).value, "5");
  for (const auto& l : peer.process().lines()) EXPECT_EQ(l.find("SET"), std::string::npos) << l;
}

}  // namespace
}  // namespace tavrix::devices::modbus
