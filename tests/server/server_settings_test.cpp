/*
 * Checks the settings kept as small files under the home folder: the web server's start line, the
 * mobile start flag and the sealed mobile token. Tests that touch files build a temporary home
 * first, because the paths are resolved beneath it. Saving and loading are checked from both
 * sides, through the raw file text and through the values read back. Unusable content leads to
 * defaults or a fresh token, not to a failure.
 */
#include "server/server_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "database/token_protect.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::server {
namespace {

using tavrix::testing::file_text;
using tavrix::testing::write_text;

TEST(WebAutoStartFile, ParsesTheFileFormat) {
  struct Case {
    const char* content;
    bool auto_start;
    std::uint16_t port;
    bool allow_control;
  };
  // The fields are auto start, port and control, split at colons. A bad port falls back to 80
  // without spoiling its neighbours: "true:65536:true" is one above the 16-bit range and gives
  // true, 80, true. A leading plus is accepted, but a plus without digits is not a number. "true"
  // with no port gives the defaults, a fourth field is ignored, and fields are neither trimmed nor
  // matched without regard to case.
  const Case cases[] = {
      {"", false, 80, false},
      {"true:8080:true", true, 8080, true},
      {"true:8080", true, 8080, false},
      {"true:+8080:false", true, 8080, false},
      {"true:abc:true", true, 80, true},
      {"true:65536:true", true, 80, true},
      {"true::true", true, 80, true},
      {"true:-1:true", true, 80, true},
      {"true:+:true", true, 80, true},
      {"TRUE:8080:true", false, 8080, true},
      {"true", false, 80, false},
      {"true:8080:false\n", true, 8080, false},
      {" true : 8080", false, 80, false},
      {"false:65535:true:extra", false, 65535, true},
  };
  for (const auto& c : cases) {
    const auto v = parse_web_auto_start(c.content);
    EXPECT_EQ(v.auto_start, c.auto_start) << c.content;
    EXPECT_EQ(v.port, c.port) << c.content;
    EXPECT_EQ(v.allow_control, c.allow_control) << c.content;
  }
}

TEST(SettingsFiles, LieInTheDataFolderAndAreWrittenPrivately) {
  testing::TempHome home;
  EXPECT_EQ(web_auto_start_path(), home.documents() / "Tavrix" / "data" / "web_auto_start.txt");
  EXPECT_FALSE(std::filesystem::exists(web_auto_start_path()));
  EXPECT_EQ(load_web_auto_start(), WebServerValues{});  // no file: the defaults

  // The struct lists the port first, while the file puts auto start first, so {8080, true, false}
  // becomes "true:8080:false".
  ASSERT_TRUE(save_web_auto_start({8080, true, false}).ok());
  EXPECT_EQ(file_text(web_auto_start_path()), "true:8080:false");
  EXPECT_EQ(tavrix::testing::file_mode(web_auto_start_path()), 0600u);
  EXPECT_EQ((load_web_auto_start()), (WebServerValues{8080, true, false}));

  ASSERT_TRUE(save_mobile_auto_start(true).ok());
  EXPECT_EQ(file_text(mobile_auto_start_path()), "true");
  EXPECT_EQ(tavrix::testing::file_mode(mobile_auto_start_path()), 0600u);
  EXPECT_TRUE(load_mobile_auto_start());
  // The flag is compared by exact case but with surrounding white space removed: "True" reads as
  // false, " true\n" as true.
  write_text(mobile_auto_start_path(), "True");
  EXPECT_FALSE(load_mobile_auto_start());
  write_text(mobile_auto_start_path(), " true\n");
  EXPECT_TRUE(load_mobile_auto_start());
  // No temporary files are left beside the settings.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(web_auto_start_path().parent_path())) {
    (void)e;
    ++files;
  }
  // Just the web and mobile files may remain; a leftover temporary file would make the count
  // three.
  EXPECT_EQ(files, 2u);
}

TEST(WebServerSettings, MemoryChangesEvenWhenTheFileCannotBeWritten) {
  testing::TempHome home;
  // A folder where the file should be: the write fails, the values still change.
  std::filesystem::create_directories(web_auto_start_path());
  WebServerSettings settings;
  WebServerValues after;
  // The status reports the failed write, yet the out value and the settings object both carry the
  // change, so a caller must not read a failure as "nothing changed".
  EXPECT_FALSE(settings.update([](WebServerValues& v) { v.port = 9000, v.allow_control = true; }, &after).ok());
  EXPECT_EQ(after.port, 9000);
  EXPECT_TRUE(settings.allow_control());
}

TEST(MobileToken, HasTheFormAndComesFromARandomSource) {
  std::set<std::string> seen;
  // Fifty draws go into a set, so a single repeated token would leave it with fewer than fifty
  // entries.
  for (int i = 0; i < 50; ++i) {
    const auto token = generate_mobile_token();
    EXPECT_EQ(token.size(), kMobileTokenLength);
    EXPECT_EQ(token.substr(0, 3), kMobileTokenPrefix);
    EXPECT_TRUE(is_mobile_token_form(token)) << token;
    // Base64 padding must not appear in a token.
    EXPECT_EQ(token.find('='), std::string::npos);
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_FALSE(is_mobile_token_form("TV_abc"));
  EXPECT_FALSE(is_mobile_token_form("tv_a+b"));
  EXPECT_FALSE(is_mobile_token_form("tv-abc"));
}

TEST(MobileToken, IsStoredSealedAndReadBack) {
  testing::TempHome home;
  // The first load also writes the file, so the checks below read what that call stored. The last
  // load must open the seal and return the same token instead of making another.
  const std::string token = load_mobile_token();  // no file: a new token, stored
  const std::string stored = file_text(mobile_token_path());
  EXPECT_TRUE(database::is_sealed_token(stored));
  EXPECT_EQ(stored.find(token), std::string::npos);
  EXPECT_EQ(tavrix::testing::file_mode(mobile_token_path()), 0600u);
  EXPECT_EQ(load_mobile_token(), token);
}

TEST(MobileToken, AcceptsAnEarlierPlainTokenAndSealsIt) {
  testing::TempHome home;
  const std::string plain = "ab_" + std::string(43, 'x');
  // The token has 46 characters, three of prefix and 43 more, and the line end is not part of it.
  // The first load returns it unchanged and rewrites the file sealed, so the second load goes
  // through the sealed form.
  write_text(mobile_token_path(), plain + "\n");
  EXPECT_EQ(load_mobile_token(), plain);
  EXPECT_TRUE(database::is_sealed_token(file_text(mobile_token_path())));
  EXPECT_EQ(load_mobile_token(), plain);
}

TEST(MobileToken, DamagedFileGivesANewToken) {
  // Two contents carry the seal's prefix but cannot be opened, one is blank and one is not in
  // token form. Each must be replaced on disk as well as in the result.
  const char* damaged[] = {"sealed:v1:AAAA", "sealed:v1:not base64 at all", "   ", "not a token"};
  for (const char* content : damaged) {
    // A new home for each round keeps a token stored by the previous one out of the next.
    testing::TempHome home;
    write_text(mobile_token_path(), content);
    const auto token = load_mobile_token();
    EXPECT_TRUE(is_mobile_token_form(token)) << content;
    EXPECT_NE(token, content);
    EXPECT_TRUE(database::is_sealed_token(file_text(mobile_token_path()))) << content;
  }
}

TEST(MobileServerSettings, RegeneratedTokenReplacesTheOldOne) {
  testing::TempHome home;
  MobileServerSettings settings;
  const auto old_token = settings.token();
  EXPECT_TRUE(settings.token_matches(old_token));
  const auto new_token = settings.regenerate_token();
  EXPECT_NE(new_token, old_token);
  EXPECT_FALSE(settings.token_matches(old_token));
  EXPECT_TRUE(settings.token_matches(new_token));
  // A true beginning of the token must not match, nor must an empty string; comparing only the
  // given length would accept both.
  EXPECT_FALSE(settings.token_matches(new_token.substr(0, 10)));
  EXPECT_FALSE(settings.token_matches(""));
  // A later start reads the new one from the file.
  MobileServerSettings restarted;
  // The two settings objects share nothing but the file, so equal tokens prove that regenerating
  // also saved the new one.
  EXPECT_EQ(restarted.token(), new_token);
}

}  // namespace
}  // namespace tavrix::server
