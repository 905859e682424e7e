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
  EXPECT_FALSE(status.contains("listeningPort"));

  const auto started = post(loopback_port(), kWebStartPath, R"({"port":0,"allowControl":true})").json();
  EXPECT_EQ(started, (nlohmann::json{{"status", "success"}, {"port", 0}, {"allowControl", true}}));
  const auto web_port = servers_->web_state().port;
  ASSERT_NE(web_port, 0);
  EXPECT_EQ(get(web_port, "/health").status, 200);
  status = get(loopback_port(), kWebStatusPath).json();
  EXPECT_EQ(status["isRunning"], true);
  EXPECT_EQ(status["autoStart"], true);
  EXPECT_EQ(status["allowControl"], true);
  EXPECT_EQ(status["listeningPort"], web_port);  // the saved port asks for any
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
  EXPECT_FALSE(status.contains("listeningPort"));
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

namespace tavrix::server {
namespace {

using testing::NetworkServersTest;
using tavrix::testing::RawConnection;

// One host (127.0.0.2) holding half-sent requests takes only its own share of the web and the
// mobile server; another host (127.0.0.1) is answered on new connections all the while.
TEST_F(NetworkServersTest, OneHostTakesOnlyItsShareOfConnectionsAndUnfinishedRequests) {
  NetworkServerOptions o = test_options();
  o.max_connections = 32;
  o.max_connections_per_address = 8;
  o.max_unfinished_per_address = 4;
  start(o);
  const std::uint16_t web = start_web();
  const std::uint16_t mobile = start_mobile();
  const std::vector<std::pair<std::string, std::string>> token = {{"Authorization", "Bearer " + mobile_settings_.token()}};
  struct Case {
    const char* name;
    std::uint16_t port;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  const Case cases[] = {{"web", web, {}}, {"mobile", mobile, token}};
  for (const auto& c : cases) {
    std::string head = "GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(c.port) + "\r\n";
    for (const auto& [k, v] : c.headers) head += k + ": " + v + "\r\n";
    const std::string request = head + "\r\n";

    // Kept-alive connections that finished their request are not unfinished: 4 of them...
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 4; ++i) {
      idle.push_back(std::make_unique<RawConnection>(c.port, "127.0.0.2"));
      idle.back()->send(request);
      ASSERT_NE(idle.back()->read_until("Engine OK").find(" 200 "), std::string::npos) << c.name;
    }
    // ...and then half-sent requests, far more than the whole server has connections.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 64; ++i) {
      held.push_back(std::make_unique<RawConnection>(c.port, "127.0.0.2"));
      held.back()->send(head);
    }
    // The other host is answered while they are held.
    for (int i = 0; i < 40; ++i) {
      const auto reply = get(c.port, "/health", c.headers);
      ASSERT_EQ(reply.status, 200) << c.name << " request " << i << " of the other host";
    }
    // Past its share a connection of that host is closed at once, and so is an idle one that
    // starts another request.
    RawConnection over(c.port, "127.0.0.2");
    over.send(request);
    EXPECT_EQ(over.read_some(), "") << c.name;
    idle.front()->send(head);
    EXPECT_EQ(idle.front()->read_some(), "") << c.name;
  }
}

// The loopback API has no login: a page of another site that the operator opens must not run
// its routes. A request whose Origin is not the desktop window's is refused before its handler;
// the window's own origin and clients without Origin (the engines, curl) are served.
TEST_F(NetworkServersTest, TheLoopbackApiRefusesAForeignOriginBeforeAnyHandlerRuns) {
  start();
  const std::string token = get(loopback_port(), kMobileTokenPath).json()["token"];
  struct Case {
    const char* origin;  // nullptr: none
    int status;
  };
  const Case refused[] = {{"http://evil.example", 403}, {"null", 403}, {"http://127.0.0.1:5001", 403}};
  for (const auto& c : refused) {
    // No body and no preflight, as a browser sends a form post.
    const auto reply = post(loopback_port(), kMobileTokenPath, "", {{"Origin", c.origin}});
    EXPECT_EQ(reply.status, c.status) << c.origin;
    EXPECT_EQ(reply.body, "Origin not allowed") << c.origin;
    EXPECT_EQ(get(loopback_port(), kMobileTokenPath, {{"Origin", c.origin}}).status, 403) << c.origin;
  }
  EXPECT_EQ(get(loopback_port(), kMobileTokenPath).json()["token"], token) << "a refused request regenerated the token";
  // The tag feed's handshake too.
  {
    tavrix::testing::RawConnection feed(loopback_port());
    feed.send("GET /ws/tags HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: http://evil.example\r\n"
              "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n\r\n");
    const std::string head = feed.read_until("\r\n");
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "HTTP/1.1 403 Forbidden");
  }

  const auto window = post(loopback_port(), kMobileTokenPath, "", {{"Origin", "tavrix://localhost"}});
  EXPECT_EQ(window.status, 200);
  EXPECT_EQ(window.header("access-control-allow-origin"), "tavrix://localhost");
  EXPECT_NE(window.json()["token"], token);
  EXPECT_EQ(post(loopback_port(), kMobileTokenPath).status, 200);
}

// Every answer of the web server, its pages and its API alike, carries the security headers.
TEST_F(NetworkServersTest, EveryWebAnswerCarriesTheSecurityHeaders) {
  std::ofstream(dist_.path() / "index.html") << "<!doctype html><title>t</title>";
  start();
  const std::uint16_t web = start_web();
  struct Case {
    const char* method;
    const char* path;
    int status;
  };
  const Case cases[] = {
      {"GET", "/", 200},                  // the front end's page
      {"GET", "/monitor/graphic", 200},   // a page path of the front end
      {"GET", "/health", 200},            // an API answer
      {"POST", "/health", 405},           // the framework's refusal
      {"OPTIONS", "/health", 200},        // a preflight
  };
  for (const auto& c : cases) {
    tavrix::testing::HttpRequest r;
    r.method = c.method;
    r.path = c.path;
    const auto reply = tavrix::testing::http_request(web, r);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(reply.header("content-security-policy"), kWebContentSecurityPolicy) << c.path;
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff") << c.path;
    EXPECT_EQ(reply.header("referrer-policy"), kWebReferrerPolicy) << c.path;
  }
}

}  // namespace
}  // namespace tavrix::server
