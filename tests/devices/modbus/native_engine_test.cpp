#include "devices/modbus/native_engine.h"

#include <gtest/gtest.h>

#include "core/logging.h"
#include "devices/modbus/engine_fixture.h"
#include "devices/modbus/modbus_commands.h"
#include "devices/modbus/peers.h"
#include "http/server.h"
#include "ipc/registry.h"

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;
using testing::eventually;

// The loopback API as the supervisor sees it: canned plan and settings, recorded intake.
class FakeApi {
 public:
  // Both bodies are copied into their handlers, so every fetch gets the same plan and the same
  // settings.
  FakeApi(std::string blocks, std::string configs) {
    auto router = std::make_shared<http::Router>();
    router->get("/api/rtu-blocks", [blocks](http::Request&) { return http::Response{200, "application/json", blocks, {}}; });
    router->get("/api/configs", [configs](http::Request&) { return http::Response{200, "application/json", configs, {}}; });
    // Flushes arrive on a server thread while the test thread reads, hence the lock around the
    // list.
    router->post("/api/rtu-ingest", [this](http::Request& r) {
      std::lock_guard lock(mutex_);
      ingested_.push_back(nlohmann::json::parse(r.body));
      return http::Response{200, "application/json", R"({"status":"success"})", {}};
    });
    http::ServerOptions o;
    // Port 0 lets the system pick a free port; base_url() is right only once start() has
    // succeeded.
    o.port = 0;
    server_ = std::make_unique<http::Server>(o, router);
    if (!server_->start()) throw std::runtime_error("fake API did not start");
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  // Hands out a copy, so a test can walk the bodies without holding the lock while more arrive.
  std::vector<nlohmann::json> ingested() const {
    std::lock_guard lock(mutex_);
    return ingested_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> ingested_;
  // Declared last, so the server goes first at destruction, while the mutex and list its handler
  // uses still exist.
  std::unique_ptr<http::Server> server_;
};

// One fc 3 block of two registers from offset 0: position "0" feeds T1 through x / 10, position
// "1" feeds T2 unchanged. Registers 125 and 7 thus give 12.5 and 7.
std::string plan_for(const std::string& endpoint) {
  return R"({"status":"success","blocks":[{"port":")" + endpoint +
         R"(","slaveId":1,"fc":3,"offset":0,"count":2,"type":"AI","mapping":{"0":[{"key":"T1","type":"AI","dataType":"Int16","byteOrder":"ABCD","readExpr":"x / 10","writeExpr":null}],"1":[{"key":"T2","type":"AI","dataType":"Int16","byteOrder":"ABCD","readExpr":null,"writeExpr":null}]}}]})";
}

// The engine gets plain pointers to these members, so a Fixture has to outlive the engine built on
// it.
struct Fixture {
  core::TagCache cache;
  RecordingSink sink;
  PendingWriteList writes;
  LibmodbusConnector connector;
  EngineDeps deps() { return EngineDeps{&cache, &sink, &writes, &connector}; }
};

TEST(NativeEngine, PublishesBatchesAtOnceAndFlushesTheNewestValuePerTag) {
  testing::LibmodbusServer device;
  device.set_holding(0, 125);
  device.set_holding(1, 7);
  FakeApi api(plan_for(device.endpoint()), R"({"status":"success","data":{}})");
  Fixture f;
  NativeModbusEngine engine(f.deps(), fast_engine_options(api.base_url()));
  EXPECT_TRUE(engine.start());
  ASSERT_TRUE(eventually([&] { return f.cache.get("T1") == 12.5 && f.cache.get("T2") == 7.0; }));
  device.set_holding(1, 8);
  // Flushes go out periodically, so the 8 may come in a later body than the first; every recorded
  // body is searched. Values travel as text, hence "8" and not 8.
  ASSERT_TRUE(eventually([&] {
    for (const auto& body : api.ingested()) {
      for (const auto& t : body["tags"]) {
        if (t["key"] == "T2" && t["value"] == "8") return true;
      }
    }
    return false;
  }));
  engine.stop();
  // Once the engine is idle nothing more is emitted, so the first event and the recorded bodies
  // can be checked at leisure.
  ASSERT_TRUE(engine.wait_idle(tavrix::testing::scaled(5s)));
  const auto events = f.sink.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().first, "tag-updates");
  EXPECT_EQ(events.front().second,
            R"({"tags":[{"key":"T1","type":"AI","value":"12.50"},{"key":"T2","type":"AI","value":"7"}]})");
  // Many batches, but one value per tag and flush.
  for (const auto& body : api.ingested()) {
    // A fresh set for each body: a key may come again in a later flush, but insert reports false
    // when it occurs twice in the same one.
    std::set<std::string> keys;
    for (const auto& t : body["tags"]) EXPECT_TRUE(keys.insert(t["key"].get<std::string>()).second) << body.dump();
  }
}

// Says whether a window listens, and counts what reaches it.
class CountingSink final : public core::EventSink {
 public:
  // The answer to has_subscribers() is fixed for the sink's life, so a run is either wholly
  // watched or wholly unwatched.
  explicit CountingSink(bool subscribed) : subscribed_(subscribed) {}
  void emit(std::string_view, std::string) override { ++emitted_; }
  bool has_subscribers() const override { return subscribed_; }
  int emitted() const { return emitted_; }

 private:
  bool subscribed_;
  // Atomic because the engine emits from its own thread while the test holds the sink.
  std::atomic<int> emitted_{0};
};

TEST(NativeEngine, BuildsNoEventBodyWhenNoWindowSubscribes) {
  testing::LibmodbusServer device;
  device.set_holding(0, 125);
  device.set_holding(1, 7);
  FakeApi api(plan_for(device.endpoint()), R"({"status":"success","data":{}})");
  // Both rounds share the device and the API, but each has a new cache and engine, so the wait
  // below cannot be met by values of the round before.
  for (bool subscribed : {false, true}) {
    Fixture f;
    CountingSink sink(subscribed);
    NativeModbusEngine engine({&f.cache, &sink, &f.writes, &f.connector}, fast_engine_options(api.base_url()));
    engine.start();
    ASSERT_TRUE(eventually([&] { return f.cache.get("T1") == 12.5 && f.cache.get("T2") == 7.0; }));
    // The API still holds the bodies of the earlier round, so only growth beyond this count proves
    // that this engine flushes.
    const auto flushes = api.ingested().size();
    ASSERT_TRUE(eventually([&] { return api.ingested().size() > flushes; }));  // values still reach the table
    engine.stop();
    ASSERT_TRUE(engine.wait_idle(tavrix::testing::scaled(5s)));
    if (subscribed) {
      EXPECT_GT(sink.emitted(), 0);
    } else {
      EXPECT_EQ(sink.emitted(), 0);
    }
  }
}

TEST(NativeEngine, TwoStartsGiveOneLoopAndARestartWaitsForTheOldLoop) {
  testing::LibmodbusServer device;
  FakeApi api(plan_for(device.endpoint()), R"({"status":"success","data":{}})");
  Fixture f;
  ipc::Registry registry;
  NativeModbusEngine engine(f.deps(), fast_engine_options(api.base_url()));
  register_native_modbus_commands(registry, engine);
  // Capturing begins before the first start command, so the counts below cover every start.
  core::LogCapture capture;
  // Both starts are issued before either answer is taken. Both answer true, yet the log may show
  // only one engine start and one loop.
  auto a = registry.call(kStartCommand);
  auto b = registry.call(kStartCommand);
  EXPECT_EQ(a.get().value(), nlohmann::json(true));
  EXPECT_EQ(b.get().value(), nlohmann::json(true));
  ASSERT_TRUE(eventually([&] { return f.cache.get("T1").has_value(); }));
  EXPECT_EQ(capture.count("Starting Native Modbus TCP Engine..."), 1u);
  EXPECT_EQ(capture.count("Started parallel loop for port: " + device.endpoint()), 1u);

  // Stop and start at once: the new run's loop starts only after the old one has ended.
  EXPECT_EQ(registry.call(kStopCommand).get().value(), nlohmann::json(true));
  // No wait_idle between stop and start: the new run has to wait for the old loop by itself.
  EXPECT_TRUE(engine.start());
  ASSERT_TRUE(eventually([&] { return capture.count("Started parallel loop for port: " + device.endpoint()) == 2; }));
  const std::string text = capture.text();
  // The first stop line must stand before the last start line, which shows that the two loops
  // never overlapped on the port.
  const auto stopped = text.find("Parallel loop stopped for port: " + device.endpoint());
  const auto second_start = text.rfind("Started parallel loop for port: " + device.endpoint());
  ASSERT_NE(stopped, std::string::npos);
  EXPECT_LT(stopped, second_start);
  engine.stop();
  EXPECT_TRUE(engine.wait_idle(tavrix::testing::scaled(5s)));
  EXPECT_EQ(registry.call(kStopCommand).get().value(), nlohmann::json(true));  // while stopped
}

TEST(NativeEngine, AnswersWritesForPortsWithoutALoop) {
  // No blocks to poll, but one serial setting: that alone gives COM3 a loop, named by the trimmed,
  // upper-cased text of "com3 ".
  FakeApi api(R"({"status":"success","blocks":[]})",
              R"({"status":"success","data":{"rtuConfig":[{"port":"com3 ","baudRate":"9600"}]}})");
  Fixture f;
  NativeModbusEngine engine(f.deps(), fast_engine_options(api.base_url()));
  core::LogCapture capture;
  engine.start();
  // The writes below depend on which ports have loops, so the COM3 loop must be up first.
  ASSERT_TRUE(eventually([&] { return capture.contains("Started parallel loop for port: COM3"); }));
  auto options = engine.write_options();
  EXPECT_EQ(native_modbus_write("COM9", 1, 6, 1, WriteValue{1}, options).error(), "Port COM9 is not configured in SCADA settings");
  // The same through the IPC command, whose arguments are checked before it runs.
  ipc::Registry registry;
  register_native_modbus_commands(registry, engine);
  auto via_ipc = registry.call(kWriteCommand, {{"port", "COM9"}, {"slaveId", 1}, {"fc", 6}, {"address", 1}, {"value", 2.5}}).get();
  ASSERT_FALSE(via_ipc.ok());
  EXPECT_EQ(via_ipc.error(), "Port COM9 is not configured in SCADA settings");
  // A Modbus unit id is one byte, so 300 cannot be one and the call fails.
  EXPECT_FALSE(registry.call(kWriteCommand, {{"port", "COM9"}, {"slaveId", 300}, {"fc", 6}, {"address", 1}, {"value", 1}})
                   .get()
                   .ok());
  // com3 has a loop (named COM3); here the device does not exist, which that loop reports.
  auto r = native_modbus_write("com3", 1, 6, 1, WriteValue{1}, options);
  ASSERT_FALSE(r.ok());
  // rfind with position 0 tests for a prefix; the reason after it comes from the system and is
  // left open.
  EXPECT_EQ(r.error().rfind("Cannot open port COM3: ", 0), 0u) << r.error();
}

TEST(NativeEngine, KeepsRunningWithTheLoopbackApiDown) {
  Fixture f;
  // Nothing listens on this port, so each request to the API fails to connect.
  EngineOptions o = fast_engine_options("http://127.0.0.1:" + std::to_string(testing::closed_loopback_port()));
  o.http_connect_timeout = 500ms;
  NativeModbusEngine engine(f.deps(), o);
  core::LogCapture capture;
  engine.start();
  // A failed fetch counts as an empty plan: the failure is logged first, then the zero blocks, and
  // the engine stays up.
  ASSERT_TRUE(eventually([&] { return capture.contains("Received 0 blocks to poll"); }));
  EXPECT_TRUE(capture.contains("Failed to fetch blocks: "));
  EXPECT_TRUE(engine.running());
  engine.stop();
  EXPECT_TRUE(engine.wait_idle(tavrix::testing::scaled(5s)));
}

}  // namespace
}  // namespace tavrix::devices::modbus
