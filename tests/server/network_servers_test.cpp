#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/logging.h"
#include "network_fixture.h"
#include "server/mobile_token_check.h"
#include "testing/eventually.h"
#include "testing/loopback_port.h"

namespace tavrix::server {
namespace {

using testing::NetworkServersTest;
using tavrix::testing::eventually;
using tavrix::testing::RawConnection;

bool can_connect(std::uint16_t port) {
  try {
    RawConnection c(port);
    return true;
  } catch (...) {
    return false;
  }
}

// LISTEN sockets on the port, from the kernel's own table.
int listeners_on(std::uint16_t port) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);
  int n = 0;
  char want[8];
  std::snprintf(want, sizeof want, "%04X", port);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "0A" && local.substr(local.find(':') + 1) == want) ++n;
  }
  return n;
}

// A socket listening on 127.0.0.1 and a kernel port, holding that port while it lives.
class PortHolder {
 public:
  PortHolder() {
    const tavrix::testing::LoopbackListener l = tavrix::testing::listen_on_loopback(1);
    fd_ = l.fd;
    port_ = l.port;
  }
  ~PortHolder() { ::close(fd_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST_F(NetworkServersTest, WebServerStartsStopsAndReportsItsState) {
  start();
  auto status = get(loopback_port(), kWebStatusPath).json();
  EXPECT_EQ(status["isRunning"], false);
  EXPECT_EQ(status["autoStart"], false);
  EXPECT_EQ(status["port"], 80);
  EXPECT_EQ(status["host"], "0.0.0.0");

  const auto started = post(loopback_port(), kWebStartPath, R"({"port":0,"allowControl":true})").json();
  EXPECT_EQ(started, (nlohmann::json{{"status", "success"}, {"port", 0}, {"allowControl", true}}));
  const auto web_port = servers_->web_state().port;
  ASSERT_NE(web_port, 0);
  EXPECT_EQ(get(web_port, "/health").status, 200);
  status = get(loopback_port(), kWebStatusPath).json();
  EXPECT_EQ(status["isRunning"], true);
  EXPECT_EQ(status["autoStart"], true);
  EXPECT_EQ(status["allowControl"], true);
  EXPECT_FALSE(status.contains("bindError"));
  EXPECT_TRUE(web_settings_.allow_control());

  // Stopped through the web server itself: the answer still arrives.
  const auto stopped = post(web_port, kWebStopPath);
  EXPECT_EQ(stopped.status, 200);
  EXPECT_EQ(stopped.json()["status"], "success");
  EXPECT_TRUE(eventually([&] { return !can_connect(web_port); }));
  status = get(loopback_port(), kWebStatusPath).json();
  EXPECT_EQ(status["isRunning"], false);
  EXPECT_EQ(status["autoStart"], false);
  EXPECT_EQ(status["allowControl"], true);  // kept for the next start
  EXPECT_EQ(load_web_auto_start(), (WebServerValues{0, false, true}));

  // A stop when nothing runs answers success too.
  EXPECT_EQ(post(loopback_port(), kWebStopPath).json()["status"], "success");
}

TEST_F(NetworkServersTest, StartBodyIsRefusedWhenItDoesNotFit) {
  start();
  const auto refused = post(loopback_port(), kWebStartPath, R"({"allowControl":"yes"})");
  EXPECT_EQ(refused.status, 422);
  EXPECT_FALSE(servers_->web_state().listening);
  EXPECT_FALSE(web_settings_.get().auto_start);
  tavrix::testing::HttpRequest text;
  text.method = "POST";
  text.path = kMobileStartPath;
  text.headers = {{"Content-Type", "text/plain"}};
  text.body = "x";
  EXPECT_EQ(tavrix::testing::http_request(loopback_port(), text).status, 415);
}

TEST_F(NetworkServersTest, PortInUseIsReportedAndNotListening) {
  start();
  PortHolder held;
  core::LogCapture log;
  const auto reply = post(loopback_port(), kWebStartPath, R"({"port":)" + std::to_string(held.port()) + "}").json();
  EXPECT_EQ(reply["status"], "error");
  EXPECT_EQ(reply["port"], held.port());
  EXPECT_TRUE(log.contains("[Web Server] FATAL: Failed to bind port " + std::to_string(held.port()) + ": "))
      << log.text();
  const auto status = get(loopback_port(), kWebStatusPath).json();
  EXPECT_EQ(status["isRunning"], false);
  EXPECT_EQ(status["autoStart"], true);  // the saved flag follows the route, not the bind
  EXPECT_TRUE(status.contains("bindError")) << status;
}

TEST_F(NetworkServersTest, QuickRestartsLeaveExactlyOneListener) {
  start();
  const auto port = start_web();
  ASSERT_NE(port, 0);
  const std::string body = R"({"port":)" + std::to_string(port) + "}";
  // A kept-alive client of the first server does not hold the restart up.
  RawConnection idle(port);
  idle.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  idle.read_until("OK");
  EXPECT_EQ(post(loopback_port(), kWebStartPath, body).json()["status"], "success");
  EXPECT_EQ(post(loopback_port(), kWebStartPath, body).json()["status"], "success");
  EXPECT_EQ(servers_->web_state().port, port);
  EXPECT_EQ(listeners_on(port), 1);
  EXPECT_EQ(get(port, "/health").status, 200);
}

TEST_F(NetworkServersTest, GracefulStopEndsIdleKeepAliveConnections) {
  start();
  const auto port = start_web();
  core::LogCapture log;
  RawConnection idle(port);
  idle.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  idle.read_until("OK");
  servers_->stop_web_server();
  // The server closes the idle connection itself instead of waiting out the grace period.
  EXPECT_EQ(idle.read_all(), "");
  servers_.reset();  // waits for the retired server's stop
  EXPECT_FALSE(log.contains("still busy")) << log.text();
}

TEST_F(NetworkServersTest, SetupStartsWhatTheFilesSay) {
  ASSERT_TRUE(save_mobile_auto_start(true).ok());
  ASSERT_TRUE(save_web_auto_start({0, true, false}).ok());
  core::LogCapture log;
  start();
  EXPECT_TRUE(servers_->mobile_state().listening);
  EXPECT_TRUE(servers_->web_state().listening);
  const auto text = log.text();
  const auto mobile_at = text.find("[Mobile Server] ✅ LISTENING on http://");
  const auto web_at = text.find("[Web Server] ✅ LISTENING on http://");
  const auto api_at = text.find("[Engine] ✅ API server LISTENING on http://127.0.0.1:");
  ASSERT_NE(mobile_at, std::string::npos) << text;
  ASSERT_NE(web_at, std::string::npos) << text;
  ASSERT_NE(api_at, std::string::npos) << text;
  EXPECT_LT(mobile_at, web_at);
  EXPECT_LT(web_at, api_at);
  EXPECT_TRUE(log.contains("[Web Server] Serving UI from: ")) << text;
}

TEST_F(NetworkServersTest, MobileServerChecksItsToken) {
  start();
  const auto port = start_mobile();
  ASSERT_NE(port, 0);
  const auto token = get(loopback_port(), kMobileTokenPath).json();
  EXPECT_EQ(token["tokenEnabled"], true);
  EXPECT_EQ(token["lanBypass"], false);
  const std::string t = token["token"];

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
  };
  const Case cases[] = {
      {"no header", {}, 401},
      {"wrong token", {{"Authorization", "Bearer tv_wrong"}}, 401},
      {"right token", {{"Authorization", "Bearer " + t}}, 200},
      {"scheme in lower case", {{"Authorization", "bearer " + t}}, 200},
      {"two spaces", {{"Authorization", "Bearer  " + t}}, 401},
      {"other scheme", {{"Authorization", "Basic " + t}}, 401},
      {"token alone", {{"Authorization", t}}, 401},
  };
  for (const auto& c : cases) {
    const auto reply = get(port, "/health", c.headers);
    EXPECT_EQ(reply.status, c.status) << c.name;
    if (c.status == 401) {
      EXPECT_EQ(reply.header("www-authenticate"), "Bearer") << c.name;
      EXPECT_EQ(reply.json(), (nlohmann::json{{"status", "error"}, {"message", kMobileTokenRefusedText}})) << c.name;
    }
  }
  tavrix::testing::HttpRequest preflight;
  preflight.method = "OPTIONS";
  preflight.path = "/health";
  EXPECT_EQ(tavrix::testing::http_request(port, preflight).status, 200);
  // A path without a route answers 404 on the mobile server (no front-end files there).
  EXPECT_EQ(get(port, "/monitor/graphic", {{"Authorization", "Bearer " + t}}).status, 404);

  const std::string fresh = post(loopback_port(), kMobileTokenPath).json()["token"];
  EXPECT_NE(fresh, t);
  EXPECT_EQ(get(port, "/health", {{"Authorization", "Bearer " + t}}).status, 401);
  EXPECT_EQ(get(port, "/health", {{"Authorization", "Bearer " + fresh}}).status, 200);
  EXPECT_EQ(get(loopback_port(), kMobileTokenPath).json()["token"], fresh);

  const auto settings = tavrix::testing::http_request(
      loopback_port(), {"PUT", kMobileTokenSettingsPath, {{"Content-Type", "application/json"}}, R"({"lanBypass":true})"});
  EXPECT_EQ(settings.json(), (nlohmann::json{{"status", "success"}, {"message", kTokenSettingsMessage}}));
  EXPECT_EQ(get(port, "/health", {{"Authorization", "Bearer " + fresh}}).status, 200);

  auto status = get(loopback_port(), kMobileStatusPath).json();
  EXPECT_EQ(status["isRunning"], true);
  EXPECT_EQ(status["autoStart"], true);
  EXPECT_EQ(post(loopback_port(), kMobileStopPath).json()["status"], "success");
  status = get(loopback_port(), kMobileStatusPath).json();
  EXPECT_EQ(status["isRunning"], false);
  EXPECT_FALSE(load_mobile_auto_start());
}

}  // namespace
}  // namespace tavrix::server
