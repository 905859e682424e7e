/*
 * Checks the health and communication status replies, first with the project's own HTTP client and
 * then with curl as a separate process. Each test builds a router, hands it to the fixture's
 * server and compares exact reply bodies. The curl test also saves a configuration and reads it
 * back, so its save has to come before its read.
 */
#include "server/health_routes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "database/config_routes.h"
#include "server/server_fixture.h"

namespace tavrix::server {
namespace {

using tavrix::testing::HttpRequest;
using tavrix::testing::http_get;
using tavrix::testing::http_request;

class HealthRoutes : public testing::ServedDatabaseTest {
 protected:
  // The health routes, and the configuration routes an outside client saves through.
  std::uint16_t serve_api() {
    http::Router router;
    register_health_routes(router);
    database::register_config_routes(router, pool_);
    return serve(std::move(router));
  }
};

TEST_F(HealthRoutes, AnswerFixedContentOnEveryPath) {
  const auto port = serve_api();
  const std::string health = R"({"message":"Tavrix Native Core Engine OK","status":"success"})";
  EXPECT_EQ(http_get(port, "/health").body, health);
  EXPECT_EQ(http_get(port, "/api/health").body, health);
  EXPECT_EQ(http_request(port, HttpRequest{"POST", "/health", {}, ""}).status, 405);
  const auto comm = http_get(port, "/api/comm-status");
  EXPECT_EQ(comm.status, 200);
  // No polling callback was registered here, so the reply is an empty object rather than
  // "modbus_polling" with a guessed value.
  EXPECT_EQ(comm.body, "{}");
  EXPECT_EQ(comm.header("content-type"), "application/json");
}

TEST_F(HealthRoutes, CommStatusSaysWhetherTheDevicesArePolled) {
  bool polling = true;
  http::Router router;
  // The callback holds a reference and is asked on each request, so changing the variable changes
  // the next answer without a new server. The variable has to outlive the requests.
  register_health_routes(router, [&polling] { return polling; });
  const auto port = serve(std::move(router));
  EXPECT_EQ(http_get(port, "/api/comm-status").body, R"({"modbus_polling":true})");
  polling = false;
  EXPECT_EQ(http_get(port, "/api/comm-status").body, R"({"modbus_polling":false})");
}

// An outside client: curl, with the desktop window's origin.
TEST_F(HealthRoutes, CurlIsAnsweredWithTheWindowOriginAndRefusedUnderAForeignHost) {
  const auto port = serve_api();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  // popen passes the command to a shell, which is why the headers and the JSON are in single
  // quotes. If the pipe cannot be opened the result is an empty string, and the expectations on it
  // fail.
  auto run = [](const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    ::pclose(pipe);
    return out;
  };
  // -i puts the response headers in front of the body, so all three searches can work on one
  // output.
  const std::string health = run("/usr/bin/curl -s -i -H 'Origin: tavrix://localhost' " + url + "/health");
  EXPECT_NE(health.find("HTTP/1.1 200 OK"), std::string::npos) << health;
  EXPECT_NE(health.find("Access-Control-Allow-Origin: tavrix://localhost"), std::string::npos) << health;
  EXPECT_NE(health.find(R"({"message":"Tavrix Native Core Engine OK","status":"success"})"), std::string::npos);

  const std::string saved = run("/usr/bin/curl -s -H 'Content-Type: application/json' --data '{\"commType\":\"tcp\"}' " +
                                url + "/api/configs");
  EXPECT_EQ(saved, R"({"status":"success"})");
  EXPECT_EQ(run("/usr/bin/curl -s " + url + "/api/configs"), R"({"data":{"commType":"tcp"},"status":"success"})");
  // The body is discarded and -w prints the status code alone, so the whole output is "403".
  EXPECT_EQ(run("/usr/bin/curl -s -o /dev/null -w '%{http_code}' -H 'Host: attacker.example' " + url + "/health"), "403");
}

}  // namespace
}  // namespace tavrix::server
