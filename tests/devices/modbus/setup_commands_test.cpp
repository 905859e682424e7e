/*
 * Runs the setup commands through the registry, as a caller would, against Modbus routes served on
 * a loopback port. TCP discovery, writes and connects pass from the command over HTTP to the route
 * and come back in a reshaped JSON answer, while serial discovery and reads open the line
 * themselves. The engine shares the write list and connector with the routes and is paused while a
 * serial discovery needs the line. A second fixture leaves the HTTP server down to show what the
 * commands do without it.
 */
#include "devices/modbus/setup_commands.h"

#include <gtest/gtest.h>

#include "core/logging.h"
#include "devices/modbus/modbus_routes.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/peers.h"
#include "devices/modbus/serial_discovery.h"
#include "http/server.h"
#include "ipc/registry.h"
#include "testing/eventually.h"
#include "testing/time_scale.h"

namespace tavrix::devices::modbus {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// An address at which nothing listens, so a request to it fails.
std::string closed_url() { return "http://127.0.0.1:" + std::to_string(testing::closed_loopback_port()); }

// The Modbus routes on a loopback server of their own, and the commands pointed at it.
class SetupCommandsTest : public ::testing::Test {
 protected:
  // The engine comes first because the routes take their write options from it. Port 0 lets the
  // system pick a free port, so api_->port() is read only after start(). With api_up false the
  // server is built but not started, and the commands get a closed address.
  explicit SetupCommandsTest(bool api_up = true) {
    EngineOptions engine_options;
    engine_options.base_url = closed_url();  // no plan: a running engine polls nothing
    engine_ = std::make_unique<NativeModbusEngine>(EngineDeps{nullptr, nullptr, &writes_, &connector_}, engine_options);
    auto router = std::make_shared<http::Router>();
    register_modbus_routes(*router, engine_->write_options());
    http::ServerOptions server_options;
    server_options.port = 0;
    api_ = std::make_unique<http::Server>(server_options, router);
    SetupCommandOptions options;
    if (api_up) {
      EXPECT_TRUE(api_->start());
      options.base_url = "http://127.0.0.1:" + std::to_string(api_->port());
    } else {
      options.base_url = closed_url();
    }
    options.serial = {tavrix::testing::scaled(300ms), 3, 20ms, tavrix::testing::scaled(1000ms)};  // the serial peer answers within them
    register_modbus_commands(registry_, *engine_, options);
  }

  // Blocks on the future until the command has answered. A failed call is recorded and yields a
  // null json, on which a later at() throws.
  json call(const std::string& name, json args = json::object()) {
    auto r = registry_.call(name, std::move(args)).get();
    EXPECT_TRUE(r) << name << ": " << (r ? "" : r.error());
    return r ? *r : json();
  }

  // The engine takes the addresses of writes_ and connector_. Members are destroyed in reverse
  // order, so these two must stay above engine_ to outlive it.
  PendingWriteList writes_;
  LibmodbusConnector connector_;
  std::unique_ptr<NativeModbusEngine> engine_;
  std::unique_ptr<http::Server> api_;
  ipc::Registry registry_;  // last: its workers stop before the rest goes
};

TEST_F(SetupCommandsTest, ForwardToTheRoutesAndRememberTheConnect) {
  EXPECT_EQ(call("modbus_rtu_status"), json::parse(R"({"configs":[],"connected":false})"));
  // A single config object is remembered as a list of one, as the status below shows. A list is
  // kept as it is and replaces the earlier one.
  EXPECT_EQ(call("modbus_rtu_connect", {{"config", {{"type", "tcp"}, {"ip", "127.0.0.1"}}}}),
            json({{"success", true}, {"message", "Connected"}}));
  EXPECT_EQ(call("modbus_rtu_status"), json::parse(R"({"configs":[{"ip":"127.0.0.1","type":"tcp"}],"connected":true})"));
  call("modbus_rtu_connect", {{"config", json::parse(R"([{"port":"COM1"},{"port":"COM2"}])")}});
  EXPECT_EQ(call("modbus_rtu_status").at("configs"), json::parse(R"([{"port":"COM1"},{"port":"COM2"}])"));
  EXPECT_EQ(call("modbus_rtu_disconnect"), json({{"success", true}, {"message", "Disconnected"}}));
  EXPECT_EQ(call("modbus_rtu_status"), json::parse(R"({"configs":[],"connected":false})"));

  // The route's own answer is passed on under results.
  const json forced = call("force_tags_update");
  EXPECT_EQ(forced.at("success"), true);
  EXPECT_EQ(forced.at("results").at("message"), "Poll forced");

  testing::LibmodbusServer device;
  device.set_holding(4, 9);
  // The route's tags come back as data, and its status key is dropped. Reading from offset 4 gives
  // address 0 with the name Point_4.
  const json found = call("modbus_rtu_discover_tags",
                          {{"params", {{"commType", "tcp"}, {"port", device.port()}, {"offset", 4}, {"length", 1}}}});
  EXPECT_EQ(found, json::parse(R"({"success":true,"data":[{"address":0,"name":"Point_4","status":"OK","value":9}]})"));
  const json written = call("modbus_rtu_write", {{"request", {{"port", device.endpoint()}, {"fc", 6}, {"address", 2}, {"value", 5}}}});
  EXPECT_EQ(written, json({{"success", true}, {"message", "Modbus write successful"}}));
  EXPECT_EQ(device.holding(2), 5);
  EXPECT_EQ(call("modbus_rtu_write", {{"request", {{"fc", 5}}}}).at("message"), kWriteWithoutPortText);
  const json tested = call("modbus_rtu_test_connection", {{"config", {{"type", "tcp"}, {"port", device.port()}}}});
  EXPECT_EQ(tested.at("success"), true);
}

class LoopbackDownTest : public SetupCommandsTest {
 protected:
  LoopbackDownTest() : SetupCommandsTest(false) {}
};

// A connect that cannot reach the routes must not be remembered as connected. Disconnect and the
// forced update still report success, the latter without results.
TEST_F(LoopbackDownTest, FailuresLeaveTheStateAlone) {
  const json connect = call("modbus_rtu_connect", {{"config", {{"type", "tcp"}}}});
  EXPECT_EQ(connect.at("success"), false);
  EXPECT_FALSE(connect.at("message").get<std::string>().empty());
  EXPECT_EQ(call("modbus_rtu_status").at("connected"), false);
  EXPECT_EQ(call("modbus_rtu_disconnect"), json({{"success", true}, {"message", "Disconnected"}}));
  EXPECT_EQ(call("force_tags_update"), json({{"success", true}}));
  EXPECT_EQ(call("modbus_rtu_discover_tags", {{"params", json::object()}}).at("success"), false);
}

TEST_F(SetupCommandsTest, SerialDiscoveryReadsTheLineAndPausesTheEngine) {
  // The two ends act as one cable: the commands open a() and the device answers on b().
  testing::SocatPair line;
  // Parity stays off: a pseudo-terminal does not carry parity bits between its two ends.
  testing::PymodbusRtuPeer device(line.b(), 19200, "N", 8, 1, R"({"hr":{"100":65534,"101":300},"co":{"1":1}})");
  const json serial = {{"commType", "rtu"}, {"port", line.a()}, {"baudRate", "19200"}};

  // Offset and baud rate are given as text here and length as a number, and both forms are
  // accepted. Register 100 holds 65534, read as -2.
  json params = serial;
  params["offset"] = "100";
  params["length"] = 2;
  EXPECT_EQ(call("modbus_rtu_discover_tags", {{"params", params}}),
            json::parse(R"({"success":true,"data":[{"address":0,"name":"Point_100","status":"OK","value":-2},
                                                   {"address":1,"name":"Point_101","status":"OK","value":300}]})"));
  // Starting again from serial drops the offset and length of the previous read.
  params = serial;
  params["fc"] = 1;
  params["length"] = 10;
  const json coils = call("modbus_rtu_discover_tags", {{"params", params}});
  // Stops here on a short list, because at(1) below would throw on it.
  ASSERT_EQ(coils.at("data").size(), 10u);
  EXPECT_EQ(coils.at("data").at(1).at("value"), 1);
  params["fc"] = 5;
  EXPECT_EQ(call("modbus_rtu_discover_tags", {{"params", params}}),
            json({{"success", false}, {"message", "Modbus 읽기 실패: 지원하지 않는 FC: 5"}}));

  // The read-back after a serial write reads the line itself.
  const json read = call("modbus_rtu_read", {{"request", {{"port", line.a()}, {"fc", 3}, {"startAddress", 101},
                                                          {"count", 1}, {"slaveId", 1}, {"baudRate", 19200}}}});
  EXPECT_EQ(read, json({{"success", true}, {"data", {300}}}));

  core::LogCapture capture;
  // The reads above ran with the engine stopped. Now the discovery has to pause a running engine
  // and start it again, which the two log lines and running() confirm.
  engine_->start();
  ASSERT_TRUE(engine_->running());
  // No length is given, so the default of 20 points applies.
  EXPECT_EQ(call("modbus_rtu_discover_tags", {{"params", serial}}).at("data").size(), 20u);
  EXPECT_TRUE(capture.contains("[Modbus RTU] Pausing polling engine for tag discovery on " + line.a()));
  EXPECT_TRUE(capture.contains(kRestartedLine));
  EXPECT_TRUE(engine_->running());
  engine_->stop();
  // line and device are locals and go before the fixture's engine does, so the engine is brought
  // to rest first.
  EXPECT_TRUE(engine_->wait_idle(tavrix::testing::scaled(5s)));
}

TEST_F(SetupCommandsTest, SerialFailuresNameTheirCause) {
  testing::SocatPair line;  // nobody answers at the other end
  const json silent = call("modbus_rtu_discover_tags", {{"params", {{"commType", "rtu"}, {"port", line.a()}}}});
  EXPECT_EQ(silent, json({{"success", false}, {"message", "Modbus 읽기 실패: Timeout (3s)"}}));

  // The test only opens the port, so it succeeds although no device answers.
  EXPECT_EQ(call("modbus_rtu_test_connection", {{"config", {{"type", "rtu"}, {"port", line.a()}}}}),
            json({{"success", true}, {"message", line.a() + " 포트 열기 성공 (연결 테스트 정상)"}}));
  // Another owner of the line (a port loop) holds its lock.
  LibmodbusConnector connector;
  // held keeps the lock until the test ends, so the discovery further down meets a locked line
  // too.
  auto held = connector.open_serial(line.a(), SerialSettings{});
  ASSERT_TRUE(held);
  const json busy = call("modbus_rtu_test_connection", {{"config", {{"type", "rtu"}, {"port", line.a()}}}});
  EXPECT_EQ(busy.at("success"), false);
  EXPECT_EQ(busy.at("message").get<std::string>().rfind("포트 열기 실패 (" + line.a() + "): ", 0), 0u);

  core::LogCapture capture;
  // With the engine running, a discovery that cannot get the line must still start the engine
  // again, and it logs a different line for that.
  engine_->start();
  const json locked = call("modbus_rtu_discover_tags", {{"params", {{"commType", "rtu"}, {"port", line.a()}}}});
  EXPECT_EQ(locked.at("message").get<std::string>().rfind("포트 열기 실패 (" + line.a() + "). 엔진 포트 잠금 대기 초과: ", 0), 0u);
  EXPECT_TRUE(capture.contains(kRestartedAfterFailureLine));
  EXPECT_TRUE(engine_->running());
  engine_->stop();
  EXPECT_TRUE(engine_->wait_idle(tavrix::testing::scaled(5s)));

  // "19k2" is not a number and gives 9600. The stop bits are read from text, and "Odd" is reduced
  // to its letter O.
  EXPECT_EQ(serial_settings_of(json{{"baudRate", "19k2"}, {"dataBits", 7}, {"stopBits", "2"}, {"parity", "Odd"}}),
            (SerialSettings{9600, 7, 2, 'O'}));
  // Text 256 does not fit in 8 bits and gives the fallback 1, where keeping the low byte would
  // give 0. The integer 257 gives 1, its low byte.
  EXPECT_EQ(integer_or_text_key(json{{"slaveId", "256"}}, "slaveId", 1, 8), 1u);
  EXPECT_EQ(integer_or_text_key(json{{"slaveId", 257}}, "slaveId", 1, 8), 1u);
  EXPECT_EQ(integer_or_text_key(json{{"slaveId", "+7"}}, "slaveId", 1, 8), 7u);
}

}  // namespace
}  // namespace tavrix::devices::modbus
