/*
 * Checks how an installation gets its first passwords and keeps its settings file. Ensuring the
 * credentials generates the passwords that have no stored hash, writes their clear text to a
 * separate credentials file and stores only hashes in install.json; loading just reads that file.
 * The tests follow a first start and a repeated one, a file that is partly filled in, and files
 * that cannot be used. Each works in its own temporary home folder.
 */
#include "core/install_settings.h"

#include <sys/stat.h>

#include <fstream>
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "core/password_hash.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::core {
namespace {

using tavrix::testing::file_text;
using tavrix::testing::write_text;

namespace fs = std::filesystem;

// Drops the file type bits so that the result compares with values such as 0600. A failing stat
// marks the test as failed but does not stop it.
unsigned mode_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

// Returns the first capture group, so the pattern needs one. No match gives an empty string, which
// callers check before they use the value.
std::string find_value(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return {};
  return m[1];
}

TEST(InstallSettings, FirstStartGeneratesPasswordsOnceAndStoresOnlyHashes) {
  testing::TempHome home;
  const fs::path install = home.app_data() / "install.json";
  const fs::path credentials = home.app_data() / "initial-credentials.txt";
  // The capture must exist before the first call, because the log line about the credentials is
  // written during it.
  LogCapture capture;

  auto settings = ensure_install_credentials();
  ASSERT_TRUE(settings.ok()) << settings.error();
  EXPECT_EQ(install_settings_path(), install);
  EXPECT_EQ(mode_of(install), 0600u);
  EXPECT_EQ(mode_of(credentials), 0600u);

  const std::string clear = file_text(credentials);
  // The length is fixed by the line break after the group: a password of 15 or 17 characters would
  // not match.
  const std::string admin = find_value(clear, "administrator password[^:]*: ([A-Za-z0-9]{16})\n");
  const std::string system = find_value(clear, "system password: ([0-9]{4})\n");
  ASSERT_FALSE(admin.empty()) << clear;
  ASSERT_FALSE(system.empty()) << clear;

  const auto stored = nlohmann::json::parse(file_text(install));
  // The clear text from one file is verified against the hash from the other, which proves that
  // the two files belong together.
  EXPECT_EQ(verify_password(stored.at("initial_admin_password_hash").get<std::string>(), admin), PasswordCheck::kMatch);
  EXPECT_EQ(verify_password(stored.at("default_system_password_hash").get<std::string>(), system),
            PasswordCheck::kMatch);
  EXPECT_EQ(settings->initial_admin_password_hash, stored.at("initial_admin_password_hash").get<std::string>());
  EXPECT_EQ(file_text(install).find(admin), std::string::npos);
  EXPECT_EQ(capture.count("[Startup] Initial credentials written to " + credentials.string()), 1u);
  EXPECT_EQ(capture.text().find(admin), std::string::npos) << "no clear value in the log";

  // A repeated start finds both hashes and must generate nothing: hashes and clear text stay the
  // same, and the log line is still there just once.
  auto again = ensure_install_credentials();
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->initial_admin_password_hash, settings->initial_admin_password_hash);
  EXPECT_EQ(again->default_system_password_hash, settings->default_system_password_hash);
  EXPECT_EQ(file_text(credentials), clear);
  EXPECT_EQ(capture.count("Initial credentials written"), 1u);
}

TEST(InstallSettings, KeepsGivenValuesAndGeneratesOnlyWhatIsMissing) {
  testing::TempHome home;
  const std::string admin_hash = hash_password("given-admin");
  // One hash is given and the other is missing. The null URL and the unknown "later_setting" are
  // there to show how a rewrite treats them.
  write_text(home.app_data() / "install.json",
             nlohmann::json{{"initial_admin_password_hash", admin_hash},
                            {"update_manifest_url", "http://127.0.0.1:9/manifest.json"},
                            {"relay_url", nullptr},
                            {"later_setting", {{"kept", true}}}}
                 .dump());
  ::chmod((home.app_data() / "install.json").c_str(), 0644);

  auto loaded = load_install_settings();
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded->update_manifest_url, "http://127.0.0.1:9/manifest.json");
  // A null in the file reads the same as a missing key.
  EXPECT_EQ(loaded->relay_url, std::nullopt);
  EXPECT_EQ(loaded->default_system_password_hash, std::nullopt);

  auto settings = ensure_install_credentials();
  ASSERT_TRUE(settings.ok()) << settings.error();
  EXPECT_EQ(settings->initial_admin_password_hash, admin_hash);
  ASSERT_TRUE(settings->default_system_password_hash.has_value());
  const std::string clear = file_text(home.app_data() / "initial-credentials.txt");
  // Only generated passwords can be listed in clear, since the administrator's is known here by
  // its hash alone.
  EXPECT_EQ(clear.find("administrator"), std::string::npos) << clear;
  EXPECT_NE(clear.find("system password"), std::string::npos) << clear;

  const auto stored = nlohmann::json::parse(file_text(home.app_data() / "install.json"));
  EXPECT_EQ(stored.at("initial_admin_password_hash"), admin_hash);
  // The unknown key survives, so saving has to start from the stored document and not just from
  // the fields the program knows.
  EXPECT_EQ(stored.at("later_setting"), (nlohmann::json{{"kept", true}}));
  EXPECT_EQ(stored.at("update_manifest_url"), "http://127.0.0.1:9/manifest.json");
  // The file was opened up to 0644 above; rewriting it brings back the private mode.
  EXPECT_EQ(mode_of(home.app_data() / "install.json"), 0600u);
}

TEST(InstallSettings, MissingFileIsEmptyAndBrokenFileIsAnErrorNamingIt) {
  testing::TempHome home;
  // A missing file is a success with nothing set, which is what lets a first start go on to
  // generate credentials.
  auto empty = load_install_settings();
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(empty->initial_admin_password_hash, std::nullopt);
  EXPECT_EQ(empty->about_home_url, std::nullopt);

  const fs::path install = home.app_data() / "install.json";
  // These cover text that is not JSON, a wrong kind at the top level, a wrong kind for a known key
  // and a document cut short.
  for (const char* text : {"not json", "[]", "\"text\"", "{\"relay_url\": 5}",
                           "{\"initial_admin_password_hash\": {}}", "{\"a\": 1"}) {
    write_text(install, text);
    auto loaded = load_install_settings();
    ASSERT_FALSE(loaded.ok()) << text;
    EXPECT_NE(loaded.error().find(install.string()), std::string::npos) << loaded.error();
    // Ensuring must fail as well and write neither file. Treating a broken file as empty would
    // replace the stored hashes with new ones.
    auto ensured = ensure_install_credentials();
    EXPECT_FALSE(ensured.ok()) << text;
    EXPECT_EQ(file_text(install), text) << "a broken file is never overwritten";
    EXPECT_FALSE(fs::exists(home.app_data() / "initial-credentials.txt"));
  }
}

}  // namespace
}  // namespace tavrix::core
