/*
 * Drives the port loops against live peers: an in-process libmodbus server, pymodbus processes,
 * and socat terminal pairs that serve as serial lines. A test describes a port by its blocks and
 * tags, queues writes in a PendingWriteList and runs the loop on another thread. Decoded values
 * come back as batches through a channel, and the result of a write through its ticket. The loop
 * holds the write list and the connector by pointer, so both have to outlive it.
 */
#include "devices/modbus/port_loop.h"

#include <gtest/gtest.h>

#include "core/logging.h"
#include "core/text.h"
#include "devices/modbus/peers.h"
#include "devices/modbus/write_entry.h"
#include "testing/time_scale.h"

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;
using testing::eventually;

// Type "AI" and the empty last member are fixed, as these tests vary only the key, the decoding
// and the read expression.
PollTag tag(std::string key, std::string data_type = "Int16", std::string order = "ABCD",
            std::optional<std::string> expr = std::nullopt) {
  return PollTag{std::move(key), "AI", std::move(data_type), std::move(order), std::move(expr), std::nullopt};
}

// Mapping keys are positions within the block, as text: with offset 100, "2" means register 102.
// The unit id is always 1.
PollBlock block(std::string port, std::uint8_t fc, std::uint16_t offset, std::uint16_t count,
                std::vector<std::pair<std::string, std::vector<PollTag>>> mapping) {
  return PollBlock{std::move(port), 1, fc, offset, count, "AI", std::move(mapping)};
}

// Short pauses let a test see many cycles within its time limits.
PortLoopOptions fast_options() {
  PortLoopOptions o;
  o.cycle_pause = 20ms;
  o.write_pause = 5ms;
  return o;
}

// Runs one port loop on its own thread for the life of the object.
class LoopRun {
 public:
  LoopRun(PortLoopInput input, PendingWriteList& writes, PortLoopOptions options = fast_options(),
          Connector* connector = nullptr) {
    // Without a connector of the test's own, the loop uses the one held here.
    Connector* used = connector != nullptr ? connector : &connector_;
    // The input and options are copied into the thread, so the caller's may go; the write list is
    // only referenced and must stay.
    thread_ = std::thread([this, input = std::move(input), &writes, options, used] {
      run_port_loop(input, stop_.get_token(), PortLoopDeps{&channel_, &writes, used}, options);
    });
  }
  ~LoopRun() {
    // The stop request has to come before the join, which would otherwise wait for a loop that has
    // no reason to end.
    stop_.request_stop();
    channel_.close();
    thread_.join();
  }
  // The next batch, waiting up to `timeout`.
  std::optional<Batch> next(std::chrono::milliseconds timeout = 5s) {
    const auto deadline = tavrix::testing::deadline_after(timeout);
    while (std::chrono::steady_clock::now() < deadline) {
      // Waits in slices of 50 ms, so the deadline is looked at often; an empty result means that
      // no batch came in time.
      if (auto b = channel_.receive(50ms)) return b;
    }
    return std::nullopt;
  }
  void stop() { stop_.request_stop(); }
  void join() { thread_.join(); }

 private:
  std::stop_source stop_;
  LibmodbusConnector connector_;
  BatchChannel channel_{100};
  std::thread thread_;
};

std::map<std::string, std::string> values(const Batch& b) {
  std::map<std::string, std::string> m;
  // If a key occurs twice in a batch, the later value wins.
  for (const auto& u : b) m[u.key] = u.value;
  return m;
}

TEST(PortLoop, ReadsEveryFunctionCodeAndDecodesEachTag) {
  testing::LibmodbusServer server;
  server.set_coil(10, true);
  server.set_coil(11, false);
  server.set_discrete(0, true);
  server.set_holding(100, 0x4148);  // 12.5 as Float32 ABCD
  server.set_holding(101, 0x0000);
  server.set_holding(102, 0x0000);  // 12.5 as Float32 CDAB
  server.set_holding(103, 0x4148);
  server.set_holding(104, 1);       // Int32 65538
  // The high word comes first: 1 * 65536 + 2 = 65538.
  server.set_holding(105, 2);
  // As Int16 this is -1 in two's complement; the second tag on the same register divides it by 4,
  // which gives -0.25.
  server.set_holding(106, 0xFFFF);
  server.set_input(7, 250);

  PortLoopInput in;
  in.name = server.endpoint();
  in.blocks = {
      block(in.name, 1, 10, 2, {{"0", {tag("C0", "Int16", "ABCD", "x * 100")}}, {"1", {tag("C1")}}}),
      block(in.name, 2, 0, 1, {{"0", {tag("D0")}}}),
      block(in.name, 3, 100, 7,
            {{"0", {tag("F_ABCD", "Float32")}},
             {"2", {tag("F_CDAB", "Float32", "CDAB")}},
             {"4", {tag("I32", "Int32")}},
             {"6", {tag("I16", "Int16"), tag("I16x", "Int16", "ABCD", "x / 4")}}}),
      block(in.name, 4, 7, 1, {{"0", {tag("IR")}}}),
      // Beyond the server's table: an exception reply; the other blocks still read.
      block(in.name, 3, 5000, 2, {{"0", {tag("GONE")}}}),
  };
  PendingWriteList writes;
  LoopRun run(in, writes);
  // The very first batch must already hold the values of all the blocks that can be read, so one
  // is enough.
  auto batch = run.next();
  ASSERT_TRUE(batch);
  const std::map<std::string, std::string> want = {
      {"C0", "1"},  // no read expression on bits
      {"C1", "0"},       {"D0", "1"},   {"F_ABCD", "12.50"}, {"F_CDAB", "12.50"},
      {"I32", "65538"},  {"I16", "-1"}, {"I16x", "-0.25"},   {"IR", "250"},
  };
  // Comparing the whole map also shows that GONE is missing, not merely that the others are right.
  EXPECT_EQ(values(*batch), want);
}

TEST(PortLoop, DecodeBlockSkipsBadPositionsAndTagsPastTheWords) {
  PollBlock b = block("P", 3, 100, 2,
                      {{"1", {tag("F", "Float32"), tag("I", "Int16")}},
                       {"+0", {tag("PLUS")}},
                       {"-1", {tag("NEG")}},
                       {"3a", {tag("BAD")}},
                       {"", {tag("EMPTY")}}});
  Batch batch = decode_block(b, {7, 9});
  EXPECT_EQ(values(batch), (std::map<std::string, std::string>{{"I", "9"}, {"PLUS", "7"}}));
  // Bits ignore the read expression: A stays 1 and does not become 6.
  PollBlock coils = block("P", 1, 0, 2, {{"0", {tag("A", "Int16", "ABCD", "x + 5")}}, {"1", {tag("B")}}});
  EXPECT_EQ(values(decode_block(coils, {1, 0})), (std::map<std::string, std::string>{{"A", "1"}, {"B", "0"}}));
}

// A write as native_modbus_write queues it.
EncodedWrite encoded(std::uint8_t fc, double value, std::string data_type = "Int16", std::string order = "ABCD") {
  auto e = encode_write(fc, 0, WriteValue{value, std::move(data_type), std::move(order), ""});
  EXPECT_TRUE(e.ok()) << e.error();
  // A failed encoding is already recorded as a test failure; the empty write avoids reading a
  // value that is not there.
  return e.ok() ? e.value() : EncodedWrite{};
}

TEST(PortLoop, ExecutesQueuedWritesBeforeReadingAsEncoded) {
  testing::LibmodbusServer server;
  PortLoopInput in;
  in.name = server.endpoint();
  in.blocks = {block(in.name, 3, 0, 1, {{"0", {tag("R0")}}})};
  PendingWriteList writes;
  struct Case {
    std::uint16_t address;
    EncodedWrite write;
  };
  // Wide types go as one fc 16 request through the TCP loop's own framing.
  const Case cases[] = {{1, encoded(6, -5)},          {2, encoded(6, 21.5, "Float32")},
                        {4, encoded(6, -21.5, "Float64", "CDAB")}, {8, encoded(5, 0.5)},
                        {9, encoded(5, 0)},           {10, encoded(5, -1)}};
  // These coils start on, so that switching them off can be seen. Coil 8 starts off and must be
  // switched on by 0.5, while 0 and -1 both mean off.
  server.set_coil(9, true);
  server.set_coil(10, true);
  std::vector<std::shared_ptr<WriteTicket>> tickets;
  // The port text is matched trimmed and without regard to case.
  for (const auto& c : cases) tickets.push_back(writes.push(" " + in.name, 1, c.address, c.write));
  // All six writes are queued before the loop starts, and the capture is in place to catch their
  // log lines.
  core::LogCapture capture;
  LoopRun run(in, writes);
  for (auto& t : tickets) {
    // Each ticket gets its own answer, so a failed write is reported by itself and the others are
    // still checked.
    auto answer = writes.wait(t, tavrix::testing::deadline_after(5s));
    EXPECT_TRUE(answer.ok()) << answer.error();
  }
  // -5 as a 16-bit two's complement number is 0xFFFB.
  EXPECT_EQ(server.holding(1), 0xFFFB);
  // 21.5 as a Float32 is 0x41AC0000, stored with the high word first.
  EXPECT_EQ((std::vector<std::uint16_t>{server.holding(2), server.holding(3)}), (std::vector<std::uint16_t>{0x41AC, 0}));
  // -21.5 as a Float64 is 0xC035800000000000. CDAB puts the lowest word first and keeps the bytes
  // within each word, so the registers hold 0, 0, 0x8000 and 0xC035.
  EXPECT_EQ((std::vector<std::uint16_t>{server.holding(4), server.holding(5), server.holding(6), server.holding(7)}),
            (std::vector<std::uint16_t>{0, 0, 0x8000, 0xC035}));
  EXPECT_TRUE(server.coil(8));
  EXPECT_FALSE(server.coil(9));
  EXPECT_FALSE(server.coil(10));
  // This write was encoded from function code 6, but a Float32 takes two registers, so it is
  // carried out as 16; the -5 below fits one and stays 6.
  EXPECT_TRUE(capture.contains("★ Processing queued write on " + in.name + ": slave=1 fc=16 addr=2 val=21.5"));
  EXPECT_TRUE(capture.contains("★ Processing queued write on " + in.name + ": slave=1 fc=6 addr=1 val=-5"));
  EXPECT_TRUE(capture.contains("✓ Write success on " + in.name));
  EXPECT_EQ(writes.size(), 0u);
}

TEST(PortLoop, AnExceptionReplyToAWriteIsToldApart) {
  testing::LibmodbusServer server(100);
  // No blocks are given: the loop carries out writes even when it has nothing to poll.
  PortLoopInput in;
  in.name = server.endpoint();
  PendingWriteList writes;
  // Address 5000 lies beyond the server's table, so the device does answer, but with an exception.
  // That gives the "Modbus error: " prefix and not the time-out text.
  auto t = writes.push(in.name, 1, 5000, encoded(6, 1));
  LoopRun run(in, writes);
  auto r = writes.wait(t, tavrix::testing::deadline_after(5s));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().rfind("Modbus error: ", 0), 0u) << r.error();
}

TEST(PortLoop, ATcpNameThatIsNoSocketAddressNeverConnectsAndStillStops) {
  PortLoopInput in;
  in.name = "PLC1";
  in.blocks = {block("PLC1", 3, 0, 1, {{"0", {tag("X")}}})};
  PendingWriteList writes;
  core::LogCapture capture;
  // Held by pointer so that the loop can be ended inside the test, before the log is checked.
  auto run = std::make_unique<LoopRun>(in, writes);
  EXPECT_FALSE(run->next(200ms));
  // The destructor joins the thread, so the stop line is in the log by the time it is looked for.
  run.reset();
  EXPECT_TRUE(capture.contains("Started parallel loop for port: PLC1"));
  EXPECT_TRUE(capture.contains("Parallel loop stopped for port: PLC1"));
}

TEST(TcpPort, KeepsOneConnectionAcrossCyclesAndReconnectsOnlyAfterADropOrATimeOut) {
  testing::LibmodbusServer server;
  server.set_holding(0, 1);
  PortLoopInput in;
  in.name = server.endpoint();
  in.blocks = {block(in.name, 3, 0, 1, {{"0", {tag("A")}}}), block(in.name, 3, 10, 1, {{"0", {tag("B")}}}),
               block(in.name, 3, 5000, 1, {{"0", {tag("GONE")}}})};  // an exception keeps the connection
  PendingWriteList writes;
  PortLoopOptions options = fast_options();
  // Keeps the silent phase short, as every unanswered read lasts this long.
  options.tcp_read_timeout = 200ms;
  auto run = std::make_unique<LoopRun>(in, writes, options);
  // Batches whose value of A is `want`, taken as they come so the channel never fills.
  auto batches = [&](int n, const std::string& want) {
    int seen = 0;
    // Gives up after 500 tries, so a value that never comes fails the test and does not hang it.
    // Batches with another value are taken but not counted.
    for (int i = 0; i < 500 && seen < n; ++i) {
      auto b = run->next(2s);
      if (b && values(*b)["A"] == want) ++seen;
    }
    return seen;
  };
  ASSERT_EQ(batches(20, "1"), 20);
  // Twenty batches over one accepted connection: neither the end of a cycle nor the exception for
  // GONE in each cycle may close it.
  EXPECT_EQ(server.accepted(), 1u);

  // The device closes the connection (a restart): one new connection, then kept again.
  server.drop_clients();
  server.set_holding(0, 2);
  // The first batch with the new value shows that the loop has reconnected; the twenty after it
  // show that the new connection is kept.
  ASSERT_EQ(batches(1, "2"), 1);
  ASSERT_EQ(batches(20, "2"), 20);
  EXPECT_EQ(server.accepted(), 2u);

  // The device stops answering: the timed-out connection is dropped and a new one made.
  server.set_silent(true);
  // Calling next keeps the channel drained while the loop times out and connects again.
  ASSERT_TRUE(eventually([&] {
    run->next(50ms);
    return server.accepted() >= 3;
  }));
  server.set_silent(false);
  server.set_holding(0, 3);
  ASSERT_EQ(batches(1, "3"), 1);
  // How often the loop reconnected while the device was silent depends on timing, so the count is
  // taken now and must stay the same from here on.
  const std::size_t after_timeout = server.accepted();
  ASSERT_EQ(batches(20, "3"), 20);
  EXPECT_EQ(server.accepted(), after_timeout);
  // Connections given up after a time-out have to be closed too, leaving just the current one.
  EXPECT_TRUE(eventually([&] { return server.open_clients() == 1; }));

  // The loop's end closes its connection.
  run.reset();
  EXPECT_TRUE(eventually([&] { return server.open_clients() == 0; }));
}

// Counts the serial opens and closes of the real connector, and whether two were ever open.
class CountingConnector final : public Connector {
 public:
  // A failed open is passed on uncounted. The overlap check comes before the increment: a link
  // still open at this point means that two exist at once.
  Result<std::unique_ptr<ModbusLink>> open_serial(const std::string& device, const SerialSettings& s) override {
    auto link = real_.open_serial(device, s);
    if (!link) return link;
    if (open_ > 0) overlapped_ = true;
    ++open_;
    ++opens_;
    return std::unique_ptr<ModbusLink>(std::make_unique<Counted>(std::move(link.value()), *this));
  }
  // TCP connections pass straight through and touch none of the counters.
  Result<std::unique_ptr<ModbusLink>> connect_tcp(const TcpEndpoint& e, std::chrono::milliseconds t) override {
    return real_.connect_tcp(e, t);
  }
  int opens() const { return opens_; }
  int open() const { return open_; }
  bool overlapped() const { return overlapped_; }

 private:
  // Wraps the real link and forwards each call unchanged; its own part is to report its end to the
  // connector.
  struct Counted final : ModbusLink {
    Counted(std::unique_ptr<ModbusLink> l, CountingConnector& o) : link(std::move(l)), owner(o) {}
    // Counts the close; the wrapped link is destroyed right after this body.
    ~Counted() override { --owner.open_; }
    void set_slave(std::uint8_t id) override { link->set_slave(id); }
    IoResult read(std::uint8_t fc, std::uint16_t offset, std::uint16_t count, std::chrono::milliseconds t,
                  std::vector<std::uint16_t>& out) override {
      return link->read(fc, offset, count, t, out);
    }
    IoResult write_coil(std::uint16_t a, bool on, std::chrono::milliseconds t) override {
      return link->write_coil(a, on, t);
    }
    IoResult write_register(std::uint16_t a, std::uint16_t v, std::chrono::milliseconds t) override {
      return link->write_register(a, v, t);
    }
    IoResult write_registers(std::uint16_t a, const std::vector<std::uint16_t>& v, std::chrono::milliseconds t) override {
      return link->write_registers(a, v, t);
    }
    std::unique_ptr<ModbusLink> link;
    // A reference, so the connector has to outlive every link it hands out.
    CountingConnector& owner;
  };
  LibmodbusConnector real_;
  // Atomic because the loop thread opens and closes while the test thread reads the counts.
  std::atomic<int> opens_{0}, open_{0};
  std::atomic<bool> overlapped_{false};
};

TEST(RtuPort, OpensAndClosesTheLineInEveryCycle) {
  testing::SocatPair line;
  testing::PymodbusRtuPeer peer(line.a(), 19200, "N", 8, 1, R"({"hr":{"0":7}})");
  PortLoopInput in;
  in.name = in.open_name = line.b();
  // Only the baud rate is configured; the other settings fall back to 8 data bits, 1 stop bit and
  // no parity, which is how the peer is set up.
  in.serial_configs = {{line.b(), std::string("19200"), std::nullopt, std::nullopt, std::nullopt}};
  in.blocks = {block(in.name, 3, 0, 1, {{"0", {tag("R0")}}})};
  PendingWriteList writes;
  CountingConnector counting;
  auto run = std::make_unique<LoopRun>(in, writes, fast_options(), &counting);
  int batches = 0;
  for (int i = 0; i < 50 && batches < 5; ++i) {
    auto b = run->next(2s);
    if (b && values(*b)["R0"] == "7") ++batches;
  }
  ASSERT_EQ(batches, 5);
  // At least five, not exactly five: the loop runs on and may have begun further cycles by now.
  EXPECT_GE(counting.opens(), 5);
  EXPECT_FALSE(counting.overlapped());
  // The loop must have ended before the count is read, or a cycle under way could still hold the
  // line open.
  run.reset();
  EXPECT_EQ(counting.open(), 0);
}

TEST(SerialSettings, FollowTheConfiguredTexts) {
  // The configured port "com3 " has to match COM3 in spite of its case and trailing space.
  auto cfg = [](std::optional<std::string> baud, std::optional<std::string> data, std::optional<std::string> stop,
                std::optional<std::string> parity) {
    return std::vector<SerialConfig>{{"com3 ", baud, data, stop, parity}};
  };
  struct Case {
    std::vector<SerialConfig> configs;
    SerialSettings want;
  };
  // A text that does not parse falls back to its own default without spoiling the rest: "fast"
  // gives 9600 baud, "7 " gives 8 data bits, "1.5" gives 1 stop bit. Parity goes by the whole word
  // in either case, so "odd" works and "E" means none. "+4800" is read as 4800. Settings for COM4
  // leave COM3 with all the defaults.
  const Case cases[] = {
      {cfg("19200", "7", "2", "EVEN"), {19200, 7, 2, 'E'}},
      {cfg("fast", std::nullopt, std::nullopt, "odd"), {9600, 8, 1, 'O'}},
      {cfg(std::nullopt, "7 ", "1.5", "E"), {9600, 8, 1, 'N'}},
      {cfg("+4800", "5", "2", "none"), {4800, 5, 2, 'N'}},
      {{{"COM4", std::string("19200"), std::nullopt, std::nullopt, std::nullopt}}, {9600, 8, 1, 'N'}},
  };
  for (const auto& c : cases) EXPECT_EQ(serial_settings_for("COM3", c.configs), c.want);
}

TEST(RtuPort, PollsAndWritesARealSlaveOnAPseudoTerminal) {
  testing::SocatPair line;
  // Parity stays off: a pseudo-terminal does not carry parity bits between its two ends.
  testing::PymodbusRtuPeer peer(line.a(), 19200, "N", 8, 1, R"({"hr":{"0":16712,"1":0,"5":42}})");
  PortLoopInput in;
  // The loop's name is the upper-cased key; the device opens by its configured spelling.
  in.open_name = line.b();
  in.name = core::ascii_upper(line.b());
  in.serial_configs = {{line.b(), std::string("19200"), std::string("8"), std::string("1"), std::nullopt}};
  // One read covers registers 0 to 5. The peer's 16712 and 0 are 0x4148 and 0x0000, which is 12.5,
  // and register 5 holds 42.
  in.blocks = {block(in.name, 3, 0, 6, {{"0", {tag("F", "Float32")}}, {"5", {tag("R5")}}})};
  PendingWriteList writes;
  LoopRun run(in, writes);
  auto batch = run.next();
  ASSERT_TRUE(batch);
  EXPECT_EQ(values(*batch), (std::map<std::string, std::string>{{"F", "12.50"}, {"R5", "42"}}));

  LibmodbusConnector connector;

  WriteOptions options;
  // The same list that the loop serves: the write is queued here and carried out by the loop,
  // which opens the line itself.
  options.writes = &writes;

  options.connector = &connector;
  // The port is given in its configured spelling while the loop's name is upper-cased; the two
  // still match.
  auto r = native_modbus_write(line.b(), 1, 6, 9, WriteValue{321.9}, options);
  ASSERT_TRUE(r.ok()) << r.error();
  // The result is the number that was sent: 321.9 is rounded to 322, not cut to 321.
  EXPECT_EQ(*r, 322);
  // The peer's own output proves that the value arrived at the slave, beyond what the loop
  // reports.
  EXPECT_FALSE(peer.process().wait_line("SET 6 9 322").empty());
  // A Float32 goes as one fc 16 request over the serial line too (0x41AC 0x0000 in CDAB).
  r = native_modbus_write(line.b(), 1, 6, 10, WriteValue{21.5, "Float32", "CDAB"}, options);
  ASSERT_TRUE(r.ok()) << r.error();
  // CDAB sends the low word first: 0, then 16812, which is 0x41AC.
  EXPECT_FALSE(peer.process().wait_line("SET 16 10 0 16812").empty());
  r = native_modbus_write(line.b(), 1, 5, 3, WriteValue{1}, options);
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(peer.process().wait_line("SET 5 3 1").empty());
}

TEST(RtuPort, OneOwnerPerSerialLine) {
  testing::SocatPair line;
  LibmodbusConnector connector;
  auto first = connector.open_serial(line.b(), {});
  ASSERT_TRUE(first.ok()) << first.error();
  // The first link is still held, so the same line must be refused even to the same connector.
  auto second = connector.open_serial(line.b(), {});
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), "port is in use by another program");
  // Destroying the link frees the line, and the next open succeeds.
  first.value().reset();
  EXPECT_TRUE(connector.open_serial(line.b(), {}).ok());
}

TEST(RtuPort, AMissingDeviceAnswersItsQueuedWrites) {
  PortLoopInput in;
  in.name = "/DEV/TAVRIX-NO-SUCH-TTY";
  in.open_name = "/dev/tavrix-no-such-tty";
  PendingWriteList writes;
  core::LogCapture capture;
  // Queued in lower case, while the loop's name is in upper case; the match ignores case, so the
  // ticket is answered.
  auto t = writes.push("/dev/tavrix-no-such-tty", 1, 1, encoded(6, 1));
  LoopRun run(in, writes);
  auto r = writes.wait(t, tavrix::testing::deadline_after(5s));
  ASSERT_FALSE(r.ok());
  // The message carries the loop's name, although the device is opened by open_name. The write
  // fails at once with the reason for the failed open and does not wait for a time-out.
  EXPECT_EQ(r.error(), "Cannot open port /DEV/TAVRIX-NO-SUCH-TTY: No such file or directory");
  EXPECT_TRUE(capture.contains("✗ Cannot open port /DEV/TAVRIX-NO-SUCH-TTY: No such file or directory"));
}

TEST(RtuPort, ASilentSlaveAnswersWritesWithTheTimeOutAndDelaysNoOtherPort) {
  testing::SocatPair silent;  // nothing listens on the other end
  testing::LibmodbusServer server;
  server.set_holding(0, 1);
  PendingWriteList writes;

  PortLoopInput serial_in;
  serial_in.name = serial_in.open_name = silent.b();
  PortLoopOptions slow = fast_options();
  slow.serial_read_timeout = 3s;  // longer than the other port may take to show a change
  serial_in.blocks = {block(serial_in.name, 3, 0, 1, {{"0", {tag("S")}}})};
  // Queued before the loop starts, so the write is handled ahead of the first read, which would
  // take 3 s.
  auto t = writes.push(silent.b(), 1, 1, encoded(6, 1));

  PortLoopInput tcp_in;
  tcp_in.name = server.endpoint();
  tcp_in.blocks = {block(tcp_in.name, 3, 0, 1, {{"0", {tag("T")}}})};

  LoopRun serial_run(serial_in, writes, slow);
  auto r = writes.wait(t, tavrix::testing::deadline_after(5s));
  ASSERT_FALSE(r.ok());
  // The write has a time limit of its own; the 3 s for reads do not apply to it.
  EXPECT_EQ(r.error(), "Write timeout (1s)");

  // The serial loop now waits 3 s for its block; the TCP port keeps polling meanwhile.
  LoopRun tcp_run(tcp_in, writes);
  auto first = tcp_run.next(2s);
  ASSERT_TRUE(first);
  EXPECT_EQ(values(*first)["T"], "1");
  server.set_holding(0, 2);
  bool changed = false;
  // Batches read before the change may still be waiting with the old 1, so up to 40 are looked
  // through.
  for (int i = 0; i < 40 && !changed; ++i) {
    auto b = tcp_run.next(2s);
    changed = b && values(*b)["T"] == "2";
  }
  EXPECT_TRUE(changed);
  // The only block of the serial port was never answered, so that loop delivers no batch.
  EXPECT_FALSE(serial_run.next(10ms));
}

// All TCP endpoints share one thread: a device that does not answer, and one that refuses the
// connection, must not hold up the others, each of which keeps its own connection.
TEST(TcpPort, OneThreadServesEveryEndpointAndASilentDeviceDelaysNoOther) {
  testing::LibmodbusServer good;
  testing::LibmodbusServer other;
  testing::LibmodbusServer silent;
  good.set_holding(0, 1);
  other.set_holding(0, 5);
  silent.set_silent(true);
  std::string refused;
  {
    // Taking the endpoint of a server that is then destroyed gives an address that was valid a
    // moment ago and now refuses connections.
    testing::LibmodbusServer gone;  // its port is closed once it has gone
    refused = gone.endpoint();
  }
  std::vector<PortLoopInput> inputs(4);
  const std::string names[] = {good.endpoint(), other.endpoint(), silent.endpoint(), refused};
  const char* keys[] = {"G", "O", "S", "R"};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    inputs[i].name = names[i];
    inputs[i].blocks = {block(names[i], 3, 0, 1, {{"0", {tag(keys[i])}}})};
  }
  PendingWriteList writes;
  PortLoopOptions options = fast_options();
  options.tcp_read_timeout = 3s;  // longer than the others may take to show a change
  options.write_timeout = 3s;
  // One write goes to the silent device and one to a healthy one, both queued before the loop
  // starts, so the first is pending while the second has to get through.
  auto to_silent = writes.push(silent.endpoint(), 1, 1, encoded(6, 1));
  auto to_good = writes.push(good.endpoint(), 1, 3, encoded(6, 42));

  BatchChannel channel(1000);
  std::stop_source stop;
  // The connector is null: TCP ports are served here without one.
  std::thread loop([&] { run_tcp_ports(inputs, stop.get_token(), PortLoopDeps{&channel, &writes, nullptr}, options); });
  std::atomic<bool> silent_answered{false};
  Status silent_answer;
  // Waits on a thread of its own, so the test can watch the other devices while this write is
  // still unanswered.
  std::thread waiter([&] {
    silent_answer = writes.wait(to_silent, tavrix::testing::deadline_after(10s));
    silent_answered = true;
  });
  EXPECT_TRUE(writes.wait(to_good, tavrix::testing::deadline_after(5s)).ok());
  EXPECT_EQ(good.holding(3), 42);
  std::map<std::string, int> seen;
  good.set_holding(0, 2);
  // Takes up to 200 batches until the key shows the wanted value, and gives up when none comes for
  // 2 s. Every key met on the way is counted for the check at the end.
  auto latest = [&](const std::string& key, const std::string& want) {
    for (int i = 0; i < 200; ++i) {
      auto b = channel.receive(2s);
      if (!b) return false;
      for (const auto& [k, v] : values(*b)) ++seen[k];
      if (values(*b)[key] == want) return true;
    }
    return false;
  };
  EXPECT_TRUE(latest("G", "2"));
  other.set_holding(0, 6);
  EXPECT_TRUE(latest("O", "6"));
  // The silent device's write was still waiting for its answer while the others went on.
  EXPECT_FALSE(silent_answered);
  // silent_answer is a plain variable written by the waiter, so it may be read only after this
  // join.
  waiter.join();
  EXPECT_EQ(silent_answer.error(), "Write timeout (1s)");
  // Neither the silent nor the refusing device may have produced a value in any batch seen.
  EXPECT_EQ(seen.count("S") + seen.count("R"), 0u);
  // One accepted connection each: trouble with the other endpoints must not make the loop
  // reconnect to the healthy ones.
  EXPECT_EQ(good.accepted(), 1u);
  EXPECT_EQ(other.accepted(), 1u);
  stop.request_stop();
  loop.join();
  EXPECT_TRUE(eventually([&] { return good.open_clients() == 0 && other.open_clients() == 0; }));
}

}  // namespace
}  // namespace tavrix::devices::modbus

namespace tavrix::devices::modbus {
namespace {

// Checks reads and writes against a Modbus implementation other than libmodbus, so an error shared
// by both sides of the other tests would show up here.
TEST(TcpPort, PollsAndWritesAPymodbusServer) {
  // 12.5 as Float32 in the four byte orders, then 65538 and -2 as Int32.
  testing::PymodbusTcpPeer peer(
      R"({"hr":{"0":16712,"1":0,"2":0,"3":16712,"4":18497,"5":0,"6":0,"7":18497,"8":1,"9":2,"10":65535,"11":65534},)"
      R"("ir":{"3":7},"co":{"1":1},"di":{"2":1}})");
  // 12.5 is 0x41480000. Its words are 4148 0000 in ABCD, 0000 4148 in CDAB, 4841 0000 in BADC and
  // 0000 4841 in DCBA; 18497 is 0x4841. The last pair, 65535 and 65534, is 0xFFFFFFFE, which is -2
  // as an Int32.
  PortLoopInput in;
  in.name = peer.endpoint();
  in.blocks = {
      block(in.name, 3, 0, 12,
            {{"0", {tag("ABCD", "Float32", "ABCD")}},
             {"2", {tag("CDAB", "Float32", "CDAB")}},
             {"4", {tag("BADC", "Float32", "BADC")}},
             {"6", {tag("DCBA", "Float32", "DCBA")}},
             {"8", {tag("I32", "Int32")}},
             {"10", {tag("NEG", "Int32")}}}),
      block(in.name, 4, 3, 1, {{"0", {tag("IR", "Int16", "ABCD", "x * 1.5")}}}),
      block(in.name, 1, 0, 2, {{"0", {tag("C0")}}, {"1", {tag("C1")}}}),
      block(in.name, 2, 2, 1, {{"0", {tag("D2")}}}),
      block(in.name, 3, 190, 20, {{"0", {tag("PAST_END")}}}),  // answered by an exception
  };
  PendingWriteList writes;
  LoopRun run(in, writes);
  auto batch = run.next(10s);
  ASSERT_TRUE(batch);
  const std::map<std::string, std::string> want = {
      {"ABCD", "12.50"}, {"CDAB", "12.50"}, {"BADC", "12.50"}, {"DCBA", "12.50"}, {"I32", "65538"},
      {"NEG", "-2"},     {"IR", "10.50"},   {"C0", "0"},       {"C1", "1"},       {"D2", "1"},
  };
  // IR is 7 * 1.5 = 10.50. PAST_END is missing because its block was refused, and the blocks
  // before it keep their values.
  EXPECT_EQ(values(*batch), want);

  WriteOptions tcp;
  LibmodbusConnector connector;
  tcp.writes = &writes;
  tcp.connector = &connector;
  EXPECT_TRUE(native_modbus_write(peer.endpoint(), 1, 6, 20, WriteValue{123.7}, tcp).ok());
  // 123.7 is rounded to 124 before it is sent.
  EXPECT_FALSE(peer.process().wait_line("SET 6 20 124").empty());
  EXPECT_TRUE(native_modbus_write(peer.endpoint(), 1, 5, 21, WriteValue{1}, tcp).ok());
  EXPECT_FALSE(peer.process().wait_line("SET 5 21 1").empty());
  // The peer refuses address 500, and the caller gets the fixed text for failed TCP writes.
  EXPECT_EQ(native_modbus_write(peer.endpoint(), 1, 6, 500, WriteValue{1}, tcp).error(), kTcpWriteFailedText);
}

}  // namespace
}  // namespace tavrix::devices::modbus
