#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "app/app_process.h"
#include "core/number_text.h"
#include "http/static_files.h"
#include "testing/file_text.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

using tavrix::testing::file_text;
using tavrix::testing::write_text;

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::wait_until;

constexpr const char* kPeer = TAVRIX_SOURCE_DIR "/tests/peers/ws_peer.py";

// The port of the first line "<prefix> ... LISTENING on http://<address>:<port>" in the output.
std::optional<std::uint16_t> listening_port(const std::string& output, const std::string& prefix) {
  const std::regex line(std::regex_replace(prefix, std::regex(R"([\[\]])"), R"(\$&)") +
                        R"( .*LISTENING on http://[0-9.]+:([0-9]+))");
  std::smatch match;
  if (!std::regex_search(output, match, line)) return std::nullopt;
  return core::parse_u16(match[1].str());
}

// The first `count` lines the WebSocket peer prints for ws://127.0.0.1:port/ws/tags?token=...
std::vector<std::string> feed_lines(std::uint16_t port, const std::string& token, int count) {
  const std::string command = "/usr/bin/python3 " + std::string(kPeer) + " 'ws://127.0.0.1:" + std::to_string(port) +
                              "/ws/tags?token=" + token + "' " + std::to_string(count);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::vector<std::string> lines;
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string l(buffer);
    if (!l.empty() && l.back() == '\n') l.pop_back();
    lines.push_back(l);
  }
  ::pclose(pipe);
  return lines;
}

// With the web server's auto-start saved, the application serves the API, the front-end files
// and the tag feed on the web port, beside the loopback API.
TEST(HttpServersAtStart, SavedWebAutoStartServesApiFrontEndAndFeed) {
  tavrix::testing::TempDir home;
  // Port 0: the kernel picks one; the LISTENING line names it.
  write_text(home.path() / "Documents/Tavrix/data/web_auto_start.txt", "true:0:false");
  // Without a front-end folder beside the binary, "../dist_ui" of the working folder is served.
  const fs::path beside_binary = fs::path(TAVRIX_BINARY).parent_path() / http::kFrontEndFolder;
  const fs::path front_end = fs::exists(beside_binary) ? beside_binary : home.path() / http::kFrontEndFolder;
  if (front_end != beside_binary) {
    write_text(front_end / "index.html", "<html>index of this run</html>");
    write_text(front_end / "assets/app.js", "console.log('app of this run');");
  }
  fs::create_directories(home.path() / "work");

  AppProcess child(home.path(), {"--child"}, {}, "output.txt", home.path() / "work");
  ASSERT_TRUE(child.started());
  std::optional<std::uint16_t> web_port, loopback_port;
  ASSERT_TRUE(wait_until([&] {
    const auto out = child.output();
    web_port = listening_port(out, "[Web Server]");
    loopback_port = listening_port(out, "[Engine] ✅ API server");
    return web_port && loopback_port;
  })) << child.output();
  const auto output = child.output();
  EXPECT_NE(output.find("[Web Server] Attempting to bind on http://0.0.0.0:0"), std::string::npos) << output;
  // The web server comes up before the loopback API.
  EXPECT_LT(output.find("[Web Server] ✅ LISTENING"), output.find("API server LISTENING")) << output;

  const auto health = tavrix::testing::http_get(*web_port, "/api/health");
  EXPECT_EQ(health.status, 200) << health.body;
  EXPECT_EQ(health.json()["status"], "success") << health.body;

  const auto index = tavrix::testing::http_get(*web_port, "/index.html");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, file_text(front_end / "index.html"));
  if (front_end != beside_binary) {
    const auto script = tavrix::testing::http_get(*web_port, "/assets/app.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.body, file_text(front_end / "assets/app.js"));
    // A page path of the single-page front end answers its index.
    EXPECT_EQ(tavrix::testing::http_get(*web_port, "/monitor/graphic").body, index.body);
  }

  // The status seen through the loopback API says the web server really listens there.
  const auto status = tavrix::testing::http_get(*loopback_port, "/api/web-server/status");
  ASSERT_EQ(status.status, 200) << status.body;
  EXPECT_EQ(status.json()["isRunning"], true) << status.body;
  // Set to port 0: the status names the port the kernel gave it.
  EXPECT_EQ(status.json()["port"], *web_port) << status.body;

  // The web server's feed needs a session: log in as the initial administrator.
  const std::string credentials = file_text(home.path() / ".local/share/com.tavrix.scada/initial-credentials.txt");
  const std::string marker = "(user \"admin\"): ";
  const auto at = credentials.find(marker);
  ASSERT_NE(at, std::string::npos) << credentials;
  const std::string password = credentials.substr(at + marker.size(), credentials.find('\n', at) - at - marker.size());
  tavrix::testing::HttpRequest login;
  login.method = "POST";
  login.path = "/api/login";
  login.headers = {{"Content-Type", "application/json"}};
  login.body = nlohmann::json{{"userId", "admin"}, {"password", password}}.dump();
  const auto session = tavrix::testing::http_request(*web_port, login);
  ASSERT_EQ(session.status, 200) << session.body;
  const std::string token = session.json().value("token", "");
  ASSERT_FALSE(token.empty()) << session.body;
  EXPECT_EQ(feed_lines(*web_port, "", 1), std::vector<std::string>{"refused 401"});

  const auto lines = feed_lines(*web_port, token, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "open");
  const auto space = lines[1].find(' ');
  ASSERT_NE(space, std::string::npos) << lines[1];
  EXPECT_TRUE(nlohmann::json::parse(lines[1].substr(space + 1)).is_object()) << lines[1];

  child.terminate();
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
}

// Without saved settings only the loopback API starts; the web port is not opened.
TEST(HttpServersAtStart, WithoutSavedSettingsOnlyTheLoopbackApiStarts) {
  tavrix::testing::TempDir home;
  AppProcess child(home.path(), {"--child"});
  std::optional<std::uint16_t> loopback_port;
  ASSERT_TRUE(wait_until([&] { return (loopback_port = listening_port(child.output(), "[Engine] ✅ API server")); }))
      << child.output();
  const auto status = tavrix::testing::http_get(*loopback_port, "/api/web-server/status");
  EXPECT_EQ(status.json()["isRunning"], false) << status.body;
  EXPECT_EQ(child.output().find("[Web Server]"), std::string::npos) << child.output();
  EXPECT_EQ(child.output().find("[Mobile Server]"), std::string::npos) << child.output();
  child.terminate();
  EXPECT_EQ(child.wait_exit(), 0) << child.output();
}

}  // namespace
}  // namespace tavrix::app
