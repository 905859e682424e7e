#include "devices/rest/sse_lines.h"

#include <gtest/gtest.h>

#include "devices/rest/sse_settings.h"
#include "database/token_protect.h"
#include "testing/temp_home.h"

namespace tavrix::devices::rest {
namespace {

std::vector<std::string> feed_all(SseLineSplitter& s, const std::vector<std::string>& chunks) {
  std::vector<std::string> out;
  for (const auto& c : chunks) {
    auto fed = s.feed(c, [&](const std::string& p) { out.push_back(p); });
    EXPECT_TRUE(fed) << (fed ? "" : fed.error());
  }
  return out;
}

TEST(SseLineSplitter, KeepsLinesAndCharactersWholeAcrossChunks) {
  SseLineSplitter s;
  // "°" is C2 B0: split between its two bytes, and the line itself split in three.
  EXPECT_EQ(feed_all(s, {"event: tick\nda", "ta: {\"a\":\"\xC2", "\xB0\"}\r\n: comment\n\ndata:\ndata:  x \n"}),
            (std::vector<std::string>{"{\"a\":\"\xC2\xB0\"}", "x"}));
  // A line without its line feed waits.
  EXPECT_TRUE(feed_all(s, {"data: 1"}).empty());
  EXPECT_EQ(s.pending_bytes(), 7u);
  EXPECT_EQ(feed_all(s, {"\n"}), (std::vector<std::string>{"1"}));
  // Consecutive data lines are separate messages.
  EXPECT_EQ(feed_all(s, {"data: 1\ndata: 2\n"}), (std::vector<std::string>{"1", "2"}));
}

TEST(SseLineSplitter, ReplacesBrokenUtf8AndBoundsALine) {
  EXPECT_EQ(decode_utf8_lossy("a\xFF" "b\xE2\x82" "c"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c");
  SseLineSplitter s(16);
  std::vector<std::string> got;
  auto fed = s.feed(std::string(17, 'x'), [&](const std::string& p) { got.push_back(p); });
  ASSERT_FALSE(fed);
  EXPECT_EQ(fed.error(), kLineTooLongText);
  EXPECT_EQ(s.pending_bytes(), 0u);
  // Complete lines of any length up to the limit pass.
  EXPECT_TRUE(s.feed("data: 12345678\n", [&](const std::string& p) { got.push_back(p); }));
  EXPECT_EQ(got, (std::vector<std::string>{"12345678"}));
}

TEST(SseSettings, FollowTheStoredValue) {
  using std::chrono::milliseconds;
  struct Case {
    const char* stored;
    const char* url;
    long long interval_ms;
  };
  const Case cases[] = {
      {R"([{"endpointUrl":"http://a//","param":"//x/y"},{"endpointUrl":"http://b"}])", "http://a/x/y", 3000},
      {R"({"endpointUrl":"http://a"})", "http://a/api/tags", 3000},
      {R"({"endpointUrl":"http://a","param":""})", "http://a/", 3000},
      {R"({"endpointUrl":"http://a","interval":500})", "http://a/api/tags", 1000},
      {R"({"endpointUrl":"http://a","interval":"2500"})", "http://a/api/tags", 2500},
      {R"({"endpointUrl":"http://a","interval":"+2500"})", "http://a/api/tags", 2500},
      {R"({"endpointUrl":"http://a","interval":2500.5})", "http://a/api/tags", 3000},
      {R"({"endpointUrl":"http://a","interval":"-1"})", "http://a/api/tags", 3000},
      {R"({"endpointUrl":"http://a","interval":"+"})", "http://a/api/tags", 3000},
      {R"({"endpointUrl":"http://a","interval":"99999999999999999999"})", "http://a/api/tags", 3000},
      {R"({"endpointUrl":"http://a","interval":-5})", "http://a/api/tags", 3000},
      {R"({"endpointUrl":"http://a","interval":18446744073709551615})", "http://a/api/tags",
       kMaxReconnectInterval.count()},
  };
  for (const auto& c : cases) {
    const SseSettings s = decode_sse_settings(c.stored);
    EXPECT_EQ(stream_url(s), c.url) << c.stored;
    EXPECT_EQ(s.interval.count(), c.interval_ms) << c.stored;
  }
  for (const char* empty : {"[]", "not json", R"({"param":"x"})", R"({"endpointUrl":5})", "\"text\""})
    EXPECT_TRUE(decode_sse_settings(empty).endpoint_url.empty()) << empty;
}

TEST(SseSettings, TokenIsRestoredAndTrimmedWithoutASchemeWord) {
  testing::TempHome home;
  auto sealed = database::protect_token("  Bearer  ");
  ASSERT_TRUE(sealed);
  nlohmann::json stored = {{"endpointUrl", "http://a"}, {"token", *sealed}};
  EXPECT_EQ(decode_sse_settings(stored.dump()).token, "Bearer");
  stored["token"] = " abc \t";  // an older database kept it in clear
  EXPECT_EQ(decode_sse_settings(stored.dump()).token, "abc");
  stored["token"] = std::string(database::kSealedTokenPrefix) + "garbage";
  EXPECT_EQ(decode_sse_settings(stored.dump()).token, "");  // never sends the sealed text
}

}  // namespace
}  // namespace tavrix::devices::rest
