/*
 * Checks the tag feed from its serialised text up to the WebSocket sessions that carry it. The
 * small tests call the serialiser and the feed directly; the others start real servers and connect
 * either a raw socket, to compare frames byte by byte, or a Peer process, to see timing and the
 * end of a session. Values go into the shared tag cache, and a tick, from the period or from the
 * test, sends the current text to the open sessions. Text that has not changed is reused, which
 * the tests follow through the feed's serialisation counter.
 */
#include "server/tag_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "network_fixture.h"
#include "server/server_settings.h"
#include "testing/eventually.h"
#include "ws_peer.h"

namespace tavrix::server {
namespace {

using testing::NetworkServersTest;
using tavrix::testing::eventually;
using tavrix::testing::RawConnection;
using testing::Peer;

// A feed session over a raw socket, read frame by frame with the frame's header: what the wire
// carries, not what a client library makes of it.
class RawFeedSession {
 public:
  // Performs the upgrade by hand and throws unless a 101 with complete headers comes back. Only
  // the headers are erased: the first frame may arrive in the same read, and dropping those bytes
  // would put frame() out of step with the stream.
  explicit RawFeedSession(std::uint16_t port) : connection_(port) {
    connection_.send("GET /ws/tags HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    buffer_ = connection_.read_until("\r\n\r\n");
    const auto end = buffer_.find("\r\n\r\n");
    if (!buffer_.starts_with("HTTP/1.1 101") || end == std::string::npos) throw std::runtime_error("no upgrade: " + buffer_);
    buffer_.erase(0, end + 4);
  }
  // The next frame, header included; "" when the connection ends first.
  std::string frame() {
    // One read may bring part of a frame or several of them. Bytes therefore collect in buffer_
    // until a whole frame is there, and whatever follows it stays for the next call.
    while (true) {
      if (const auto size = frame_size(); size && buffer_.size() >= *size) {
        std::string out = buffer_.substr(0, *size);
        buffer_.erase(0, *size);
        return out;
      }
      const auto more = connection_.read_some();
      if (more.empty()) return "";
      buffer_ += more;
    }
  }

 private:
  // Total size of the frame at the front of the buffer, or nullopt while its header is incomplete.
  // The low seven bits of the second byte are the length itself up to 125; 126 announces two more
  // length bytes and 127 eight, most significant first. Length bytes 1 and 44 after a 126 give 1
  // << 8 | 44 = 300, so the frame takes 2 + 2 + 300 = 304 bytes. No mask key is counted, since a
  // server sends its frames unmasked.
  std::optional<std::size_t> frame_size() const {
    if (buffer_.size() < 2) return std::nullopt;
    const std::size_t length = static_cast<unsigned char>(buffer_[1]) & 0x7F;
    const std::size_t extra = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (buffer_.size() < 2 + extra) return std::nullopt;
    std::size_t payload = length;
    if (extra != 0) {
      payload = 0;
      // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would be
      // negative and set the higher bits of the sum.
      for (std::size_t i = 0; i < extra; ++i) payload = payload << 8 | static_cast<unsigned char>(buffer_[2 + i]);
    }
    return 2 + extra + payload;
  }

  RawConnection connection_;
  std::string buffer_;
};

// `text` as one unmasked text frame with FIN set, in the shortest length form.
std::string text_frame(const std::string& text) {
  // 0x81 is the FIN bit 0x80 together with opcode 1, text.
  std::string out(1, '\x81');
  const std::uint64_t n = text.size();
  if (n < 126) {
    out.push_back(static_cast<char>(n));
  } else if (n < 65536) {
    out.push_back(static_cast<char>(126));
    // Most significant byte first, as frame_size() reads it: for n = 300 the shifts 8 and 0 give
    // the bytes 1 and 44, because the cast keeps only the lowest eight bits.
    for (int shift = 8; shift >= 0; shift -= 8) out.push_back(static_cast<char>(n >> shift));
  } else {
    out.push_back(static_cast<char>(127));
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(n >> shift));
  }
  return out + text;
}

TEST(TagSnapshotText, WritesNumbersInTheirShortestForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers keep their ".0", and exponents carry neither a plus sign nor leading zeros. JSON
  // has no notation for NaN or infinity, so both are written as null and the snapshot stays
  // parseable.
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
  // A quote inside a tag name has to be escaped, or it would end the key early and spoil the whole
  // snapshot.
  EXPECT_EQ(serialise_tag_snapshot({{"a\"b", 1}}), R"({"a\"b":1.0})");
}

TEST(TagFeedTicks, SerialiseOnlyWhatChanged) {
  core::TagCache cache;
  // With a period of one hour no tick falls due during the test, so the counts below come from the
  // calls to current() alone.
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
  // Except for the first row and the two methods, each row spoils one header of a complete
  // handshake, so the reply text tells which check refused it. The first row lacks all four
  // headers and gets the Connection text, which shows that this header is judged before the
  // others.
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
  // The headers are those of a complete handshake. The version in the request line makes the
  // difference and turns the answer into 426 instead of 101.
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
  // The stamps are seconds since the open. The first message must come within one period of 0.15
  // s. Three further ticks span about 0.45 s, so the lower bound of 0.2 s tolerates late stamps
  // yet still fails when all four messages arrive together.
  for (int i = 0; i < 4; ++i) messages.push_back(peer.message());
  EXPECT_EQ(messages[0].body, (nlohmann::json{{"T1", 12.0}, {"T2", 0.5}}));
  EXPECT_LT(messages[0].seconds, 0.15);  // the first one does not wait for a tick
  // Three more ticks: a cadence, not a burst.
  EXPECT_GE(messages[3].seconds - messages[0].seconds, 0.2);
  EXPECT_EQ(messages[3].body, messages[0].body);
}

TEST_F(NetworkServersTest, EachChangeIsSerialisedOnceAndEverySessionGetsTheSameFrames) {
  // Messages of many KiB, and of both long length forms.
  for (int i = 0; i < 3000; ++i) tag_cache_.insert("tag-" + std::to_string(i), i * 0.37 + 1e-3);
  start(test_options(), {std::chrono::hours(1)});  // the test ticks
  // Builds the expected frame from the cache inside its read call, without asking the feed. This
  // work does not show in feed_->serialisations(), which is why the counter can be 1 after the
  // helper has run three times.
  const auto expected_frame = [&] {
    std::string text;
    tag_cache_.read([&](const core::TagCache::Map& map) { text = serialise_tag_snapshot(map); });
    return text_frame(text);
  };
  std::vector<std::unique_ptr<RawFeedSession>> sessions;
  for (int i = 0; i < 3; ++i) sessions.push_back(std::make_unique<RawFeedSession>(loopback_port()));
  for (auto& session : sessions) EXPECT_EQ(session->frame(), expected_frame());
  // Three sessions have opened and received their first frame from one shared serialisation.
  EXPECT_EQ(feed_->serialisations(), 1u);

  struct Step {
    const char* name;
    std::function<void()> change;
    bool changes;
  };
  // The steps run in order on one cache. The third repeats the 42 written by the first and
  // recomputes two values with the expressions of the initial fill, so that they are equal to the
  // last bit and count as no change. The last step leaves the text {"T1":12.0}, 10 or so
  // characters, which takes the one-byte length form and so tests a small frame after large ones.
  const Step steps[] = {
      {"a new value", [&] { tag_cache_.insert("tag-7", 42); }, true},
      {"nothing", [] {}, false},
      {"values the tags already hold",
       [&] {
         tag_cache_.insert("tag-7", 42);
         tag_cache_.insert_many({{"tag-8", 8 * 0.37 + 1e-3}, {"tag-9", 9 * 0.37 + 1e-3}});
       },
       false},
      {"a new tag", [&] { tag_cache_.insert("new", 1); }, true},
      {"a removed tag", [&] { tag_cache_.remove("new"); }, true},
      {"a short map", [&] { tag_cache_.replace_all({{"T1", 12}}); }, true},
  };
  for (const auto& step : steps) {
    const auto before = feed_->serialisations();
    step.change();
    // A tick sends a frame even when nothing changed; what it saves is the serialisation. Each
    // session therefore yields exactly one frame per step, and reading it keeps all three in line
    // with the next step.
    feed_->tick();
    const auto frame = expected_frame();
    for (auto& session : sessions) EXPECT_EQ(session->frame(), frame) << step.name;
    EXPECT_EQ(feed_->serialisations() - before, step.changes ? 1u : 0u) << step.name;
  }

  // A session opened while nothing changed gets the current message at once, serialised before.
  const auto before = feed_->serialisations();
  RawFeedSession late(loopback_port());
  EXPECT_EQ(late.frame(), expected_frame());
  EXPECT_EQ(feed_->serialisations(), before);
}

TEST_F(NetworkServersTest, EveryServerStreamsTheFeed) {
  start(test_options(), {std::chrono::milliseconds(100)});
  const auto web = start_web();
  const auto mobile = start_mobile();
  const std::string token = mobile_settings_.token();
  // The loopback and web servers take the session without a token, the mobile server with its
  // bearer token. No tag was inserted, so the message is an empty object rather than no message at
  // all.
  for (auto [port, auth] : {std::pair<std::uint16_t, std::string>{loopback_port(), ""}, {web, ""},
                            {mobile, "Bearer " + token}}) {
    Peer peer(port, 1, auth);
    EXPECT_EQ(peer.line(), "open") << port;
    EXPECT_EQ(peer.message().body, nlohmann::json::object()) << port;
  }
  // The handshake itself is refused, so no session opens.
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
  // Messages already on their way may precede the end, so up to 50 lines are read. "closed" means
  // the server ended the session; an empty line means the peer's output stopped without that,
  // which leaves the loop and fails the check below.
  for (int i = 0; i < 50 && last != "closed" && last != "" ; ++i) last = peer.line();
  EXPECT_EQ(last, "closed");
}

TEST_F(NetworkServersTest, ClientThatStopsReadingIsDroppedWithoutStallingOthers) {
  // Messages large enough to fill the socket buffers of a client that never reads.
  for (int i = 0; i < 20000; ++i) tag_cache_.insert("tag-with-a-long-name-" + std::to_string(i), i + 0.25);
  auto options = test_options();
  // As long as this machine needs to take a large message off the reader's socket.
  options.websocket_send_timeout = tavrix::testing::scaled(std::chrono::milliseconds(300));
  start(options, {std::chrono::milliseconds(50)});
  const auto web = start_web();
  // An entry such as "tag-with-a-long-name-12345":12345.25 takes 38 bytes with its comma, so 20000
  // of them make a message of about 0.7 MB. This connection sends its handshake and is never read.
  RawConnection stuck(web);
  stuck.send("GET /ws/tags HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  // The reader joins only once the server counts the silent client as a session; otherwise the
  // test could pass without that client ever having been in the way.
  ASSERT_TRUE(eventually([&] { return servers_->websocket_sessions_of_web() == 1; }));
  Peer reader(web, 8);
  ASSERT_EQ(reader.line(), "open");
  // Eight complete messages have to get through while the other client's sends are stuck.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(reader.message().body.size(), 20000u);
  // Zero needs both sessions gone: the silent one, dropped after its send timeout, and the
  // reader's, which ends after its eight messages.
  EXPECT_TRUE(eventually([&] { return servers_->websocket_sessions_of_web() == 0; }));
}

TEST_F(NetworkServersTest, SessionCapAndStopEndTheSessions) {
  auto options = test_options();
  // With room for one session, the second peer is refused during its handshake while the first
  // stays connected.
  options.websocket_sessions_per_server = 1;
  start(options, {std::chrono::milliseconds(100)});
  const auto web = start_web();
  Peer first(web, 1000);
  ASSERT_EQ(first.line(), "open");
  first.message();
  Peer second(web, 1);
  EXPECT_EQ(second.line(), "refused 503");
  // Stopping the server has to end the open session in a way the peer reports as "closed". The
  // loop first passes over messages sent before the stop.
  servers_->stop_web_server();
  std::string last = "open";
  for (int i = 0; i < 50 && last != "closed" && last != ""; ++i) last = first.line();
  EXPECT_EQ(last, "closed");
}

}  // namespace
}  // namespace tavrix::server
