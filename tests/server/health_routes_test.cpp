#include "server/health_routes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/api_router.h"
#include "core/logging.h"
#include "server/server_fixture.h"

namespace tavrix::server {
namespace {

using tavrix::testing::HttpRequest;
using tavrix::testing::http_get;
using tavrix::testing::http_request;

class HealthRoutes : public testing::ServedDatabaseTest {
 protected:
  std::uint16_t serve_api() { return serve(app::build_api_router(tag_cache_, pool_)); }

  void insert_tags(int n) {
    auto guard = pool_.read_pool();
    for (int i = 0; i < n; ++i) {
      auto done = guard->execute("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AI', '5')",
                                 {"id" + std::to_string(i), "T" + std::to_string(i)});
      ASSERT_TRUE(done.ok()) << done.error();
    }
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
  EXPECT_EQ(comm.body, "{}");
  EXPECT_EQ(comm.header("content-type"), "application/json");
}

TEST_F(HealthRoutes, CountsTheTagsTable) {
  const auto port = serve_api();
  EXPECT_EQ(http_get(port, "/api/tags/count").body, R"({"count":0,"status":"success"})");
  insert_tags(125);
  EXPECT_EQ(http_get(port, "/api/tags/count").body, R"({"count":125,"status":"success"})");
}

TEST_F(HealthRoutes, TagWriteOnlyPrintsItsLine) {
  insert_tags(1);
  const auto port = serve_api();
  core::LogCapture capture;
  const auto reply = http_request(port, HttpRequest{"POST", "/api/tags/write", {{"Content-Type", "application/json"}},
                                                    R"({"tagName": "T0", "value": 1})"});
  EXPECT_EQ(reply.body, R"({"status":"success"})");
  EXPECT_EQ(http_request(port, HttpRequest{"POST", "/api/tags/write", {{"Content-Type", "application/json"}},
                                           R"({"tag_name": "T0", "value": 0.5})"})
                .status,
            200);
  EXPECT_TRUE(capture.contains("[API] write_tag T0 = 1\n")) << capture.text();
  EXPECT_TRUE(capture.contains("[API] write_tag T0 = 0.5\n")) << capture.text();
  auto guard = pool_.read_pool();
  auto rows = guard->query("SELECT value FROM tags WHERE id = 'id0'");
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(std::get<std::string>(rows->front().front()), "5");
}

// An outside client: curl, with the desktop window's origin.
TEST_F(HealthRoutes, AnswersCurl) {
  const auto port = serve_api();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  auto run = [](const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    ::pclose(pipe);
    return out;
  };
  const std::string health = run("/usr/bin/curl -s -i -H 'Origin: tavrix://localhost' " + url + "/health");
  EXPECT_NE(health.find("HTTP/1.1 200 OK"), std::string::npos) << health;
  EXPECT_NE(health.find("Access-Control-Allow-Origin: tavrix://localhost"), std::string::npos) << health;
  EXPECT_NE(health.find(R"({"message":"Tavrix Native Core Engine OK","status":"success"})"), std::string::npos);

  const std::string saved = run("/usr/bin/curl -s -H 'Content-Type: application/json' --data '{\"commType\":\"tcp\"}' " +
                                url + "/api/configs");
  EXPECT_EQ(saved, R"({"status":"success"})");
  EXPECT_EQ(run("/usr/bin/curl -s " + url + "/api/configs"), R"({"data":{"commType":"tcp"},"status":"success"})");
  EXPECT_EQ(run("/usr/bin/curl -s -o /dev/null -w '%{http_code}' -H 'Host: attacker.example' " + url + "/health"), "403");
}

}  // namespace
}  // namespace tavrix::server
