#include "server/tag_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "network_fixture.h"
#include "server/server_settings.h"
#include "testing/eventually.h"

namespace tavrix::server {
namespace {

using testing::NetworkServersTest;
using tavrix::testing::eventually;
using tavrix::testing::RawConnection;

constexpr const char* kPeer = TAVRIX_SOURCE_DIR "/tests/peers/ws_peer.py";

// The Python WebSocket peer as a child process whose lines are read as they come.
class Peer {
 public:
  Peer(std::uint16_t port, int count, const std::string& authorization = "") {
    std::string command = "/usr/bin/python3 " + std::string(kPeer) + " ws://127.0.0.1:" + std::to_string(port) +
                          "/ws/tags " + std::to_string(count);
    if (!authorization.empty()) command += " '" + authorization + "'";
    pipe_ = ::popen(command.c_str(), "r");
    if (!pipe_) throw std::runtime_error("cannot start the WebSocket peer");
  }
  ~Peer() {
    if (pipe_) ::pclose(pipe_);
  }
  // The next line, "" at the end.
  std::string line() {
    char buffer[1 << 16];
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe_)) {
      out += buffer;
      if (!out.empty() && out.back() == '\n') {
        out.pop_back();
        return out;
      }
    }
    return out;
  }
  struct Message {
    double seconds;
    nlohmann::json body;
  };
  Message message() {
    const auto l = line();
    const auto space = l.find(' ');
    if (space == std::string::npos) throw std::runtime_error("not a message: " + l);
    return {std::stod(l.substr(0, space)), nlohmann::json::parse(l.substr(space + 1))};
  }

 private:
  FILE* pipe_ = nullptr;
};

TEST(TagSnapshotText, WritesNumbersInTheirShortestForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {12, "12.0"},
      {0.5, "0.5"},
      {-3, "-3.0"},
      {1e-7, "1e-7"},
      {1e21, "1e21"},
      {0.1, "0.1"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(serialise_tag_snapshot({{"T1", c.value}}), std::string("{\"T1\":") + c.text + "}") << c.text;
  }
  EXPECT_EQ(serialise_tag_snapshot({}), "{}");
  EXPECT_EQ(serialise_tag_snapshot({{"a\"b", 1}}), R"({"a\"b":1.0})");
}

TEST(TagFeedTicks, SerialiseOnlyWhatChanged) {
  core::TagCache cache;
  TagFeed feed(cache, {std::chrono::hours(1)});
  cache.insert("T1", 1);
  const auto first = feed.current();
  EXPECT_EQ(*first, R"({"T1":1.0})");
  EXPECT_EQ(feed.current(), first);  // the same text, not serialised again
  EXPECT_EQ(feed.serialisations(), 1u);
  cache.insert("T1", 2);
  EXPECT_EQ(*feed.current(), R"({"T1":2.0})");
  EXPECT_EQ(feed.serialisations(), 2u);
}

TEST_F(NetworkServersTest, TheFeedRefusesEachFaultyHandshakeWithItsOwnText) {
  start();
  struct Case {
    const char* name;
    const char* method;
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
    const char* body;
  };
  // "close" in the first Connection header: these requests are refused and their connections end.
  const std::pair<std::string, std::string> upgrade{"Upgrade", "websocket"}, connection{"Connection", "close, Upgrade"},
      key{"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}, version{"Sec-WebSocket-Version", "13"};
  const Case cases[] = {
      {"no upgrade headers", "GET", {}, 400, kWsConnectionText},
      {"connection close", "GET", {{"Connection", "close"}, upgrade, key, version}, 400, kWsConnectionText},
      {"upgrade h2c", "GET", {{"Connection", "close, Upgrade"}, {"Upgrade", "h2c"}, key, version}, 400, kWsUpgradeText},
      {"no key", "GET", {connection, upgrade, version}, 400, kWsKeyText},
      {"version 8", "GET", {connection, upgrade, key, {"Sec-WebSocket-Version", "8"}}, 400, kWsVersionText},
      {"HEAD", "HEAD", {connection, upgrade, key, version}, 405, ""},
      {"POST", "POST", {connection, upgrade, key, version}, 405, ""},
  };
  for (const auto& c : cases) {
    tavrix::testing::HttpRequest r;
    r.method = c.method;
    r.path = kTagFeedPath;
    r.headers = c.headers;
    const auto reply = tavrix::testing::http_request(loopback_port(), r);
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_EQ(reply.body, c.body) << c.name;
  }
  // HTTP/1.0 has no upgrade.
  RawConnection old(loopback_port());
  old.send("GET /ws/tags HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(loopback_port()) +
           "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
           "Sec-WebSocket-Version: 13\r\n\r\n");
  const auto replies = tavrix::testing::parse_replies(old.read_all());
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].status, 426);
  EXPECT_EQ(replies[0].body, http::kWebSocketNoUpgradeText);
}

TEST_F(NetworkServersTest, FeedSendsTheWholeCacheAtOnceThenEveryPeriod) {
  tag_cache_.insert("T1", 12);
  tag_cache_.insert("T2", 0.5);
  start(test_options(), {std::chrono::milliseconds(150)});
  Peer peer(loopback_port(), 4);
  ASSERT_EQ(peer.line(), "open");
  std::vector<Peer::Message> messages;
  for (int i = 0; i < 4; ++i) messages.push_back(peer.message());
  EXPECT_EQ(messages[0].body, (nlohmann::json{{"T1", 12.0}, {"T2", 0.5}}));
  EXPECT_LT(messages[0].seconds, 0.15);  // the first one does not wait for a tick
  // Three more ticks: a cadence, not a burst.
  EXPECT_GE(messages[3].seconds - messages[0].seconds, 0.2);
  EXPECT_EQ(messages[3].body, messages[0].body);
}

TEST_F(NetworkServersTest, EveryServerStreamsTheFeed) {
  start(test_options(), {std::chrono::milliseconds(100)});
  const auto web = start_web();
  const auto mobile = start_mobile();
  const std::string token = mobile_settings_.token();
  for (auto [port, auth] : {std::pair<std::uint16_t, std::string>{loopback_port(), ""}, {web, ""},
                            {mobile, "Bearer " + token}}) {
    Peer peer(port, 1, auth);
    EXPECT_EQ(peer.line(), "open") << port;
    EXPECT_EQ(peer.message().body, nlohmann::json::object()) << port;
  }
  Peer no_token(mobile, 1);
  EXPECT_EQ(no_token.line(), "refused 401");
}

TEST_F(NetworkServersTest, MobileSessionEndsWhenItsTokenIsRegenerated) {
  start(test_options(), {std::chrono::milliseconds(100)});
  const auto mobile = start_mobile();
  Peer peer(mobile, 1000, "Bearer " + mobile_settings_.token());
  ASSERT_EQ(peer.line(), "open");
  peer.message();
  mobile_settings_.regenerate_token();
  std::string last = "open";
  for (int i = 0; i < 50 && last != "closed" && last != "" ; ++i) last = peer.line();
  EXPECT_EQ(last, "closed");
}

TEST_F(NetworkServersTest, ClientThatStopsReadingIsDroppedWithoutStallingOthers) {
  // Messages large enough to fill the socket buffers of a client that never reads.
  for (int i = 0; i < 20000; ++i) tag_cache_.insert("tag-with-a-long-name-" + std::to_string(i), i + 0.25);
  auto options = test_options();
  options.websocket_send_timeout = std::chrono::milliseconds(300);
  start(options, {std::chrono::milliseconds(50)});
  const auto web = start_web();
  RawConnection stuck(web);
  stuck.send("GET /ws/tags HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  ASSERT_TRUE(eventually([&] { return servers_->websocket_sessions_of_web() == 1; }));
  Peer reader(web, 8);
  ASSERT_EQ(reader.line(), "open");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(reader.message().body.size(), 20000u);
  EXPECT_TRUE(eventually([&] { return servers_->websocket_sessions_of_web() == 0; }));
}

TEST_F(NetworkServersTest, SessionCapAndStopEndTheSessions) {
  auto options = test_options();
  options.websocket_sessions_per_server = 1;
  start(options, {std::chrono::milliseconds(100)});
  const auto web = start_web();
  Peer first(web, 1000);
  ASSERT_EQ(first.line(), "open");
  first.message();
  Peer second(web, 1);
  EXPECT_EQ(second.line(), "refused 503");
  servers_->stop_web_server();
  std::string last = "open";
  for (int i = 0; i < 50 && last != "closed" && last != ""; ++i) last = first.line();
  EXPECT_EQ(last, "closed");
}

}  // namespace
}  // namespace tavrix::server
