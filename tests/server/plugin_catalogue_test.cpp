/*
 * Drives the plugin list and its toggle route over the loopback server and checks the replies
 * against the catalogue file on disk. The servers run before a test body starts, and the file is
 * replaced between requests to show which parts of it reach the next reply. The list keeps its own
 * eight entries and names, the file contributes the installed marks, and a refused toggle leaves
 * the file text unchanged.
 */
#include "server/accounts/plugin_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/accounts_fixture.h"
#include "testing/file_text.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;

class PluginRoutes : public testing::AccountsTest {
 protected:
  void SetUp() override { start_servers(); }
  std::string file_text() { return tavrix::testing::file_text(plugin_catalogue_path()); }
  void write_file(const std::string& text) { tavrix::testing::write_text(plugin_catalogue_path(), text); }
  // Reduces a plugin array to the ids marked installed, in list order, so one comparison also
  // proves that no other plugin is marked. Each entry must hold both keys, because indexing a
  // const json object does not add a missing one.
  nlohmann::json installed_ids(const nlohmann::json& plugins) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& p : plugins) {
      if (p["installed"] == true) ids.push_back(p["id"]);
    }
    return ids;
  }
};

TEST_F(PluginRoutes, ToggleKeepsOnlyTheMarkInTheFile) {
  const auto listed = call(loopback_, "GET", "/api/plugins").json()["plugins"];
  ASSERT_EQ(listed.size(), 8u);
  EXPECT_EQ(listed[0], nlohmann::json::parse(R"({"id":"lonworks","name":"Lonworks","installed":false,
      "desc":"LonTalk (Lonworks) 통신 프로토콜","coming_soon":true})"));
  EXPECT_EQ(listed[7]["id"], "s7");

  const auto toggled = call(loopback_, "POST", "/api/plugins/toggle", R"({"id":"mqtt","installed":true})").json();
  EXPECT_EQ(toggled["status"], "success");
  EXPECT_EQ(installed_ids(toggled["plugins"]), nlohmann::json{"mqtt"});
  const std::string text = file_text();
  // Compared as text because parsing would hide the key order, the two-space indentation and the
  // unescaped Korean letters.
  EXPECT_TRUE(text.starts_with("[\n  {\n    \"id\": \"lonworks\",\n    \"name\": \"Lonworks\",\n    \"installed\": false,\n"
                               "    \"desc\": \"LonTalk (Lonworks) 통신 프로토콜\",\n    \"coming_soon\": true\n  },\n"))
      << text;
  EXPECT_EQ(nlohmann::json::parse(text).size(), 8u);
  EXPECT_EQ(installed_ids(call(loopback_, "GET", "/api/plugins").json()["plugins"]), nlohmann::json{"mqtt"});

  // Ids are matched by exact case, so "MQTT" does not find "mqtt".
  EXPECT_EQ(call(loopback_, "POST", "/api/plugins/toggle", R"({"id":"MQTT","installed":true})").json()["message"],
            kPluginNotFoundText);
  EXPECT_EQ(call(loopback_, "POST", "/api/plugins/toggle", R"({"id":"mqtt"})").status, 422);
  EXPECT_EQ(file_text(), text);
}

TEST_F(PluginRoutes, AFileIsTakenOnlyForItsMarksAndOnlyWhenWhole) {
  const auto marks = [&] { return installed_ids(call(loopback_, "GET", "/api/plugins").json()["plugins"]); };
  // Only the mark of s7 is taken from this file: the name "Other" is ignored and the unknown id
  // "extra" does not enter the list.
  write_file(R"([{"id":"s7","name":"Other","installed":true,"desc":"d","coming_soon":false},
                 {"id":"extra","name":"X","installed":true,"desc":"d","coming_soon":false}])");
  EXPECT_EQ(marks(), nlohmann::json{"s7"});
  EXPECT_EQ(call(loopback_, "GET", "/api/plugins").json()["plugins"][7]["name"], "S7");
  // The entry lacks coming_soon, so the file is not taken at all and even its valid s7 mark is
  // lost.
  write_file(R"([{"id":"s7","name":"S7","installed":true,"desc":"d"}])");
  EXPECT_EQ(marks(), nlohmann::json::array());

  // A catalogue that cannot be written is reported, not kept.
  std::filesystem::remove(plugin_catalogue_path());
  // A folder at the file's path makes the save fail. The file has to be removed first, or the
  // folder could not be created there.
  std::filesystem::create_directories(plugin_catalogue_path());
  const auto failed = call(loopback_, "POST", "/api/plugins/toggle", R"({"id":"mqtt","installed":true})").json();
  EXPECT_EQ(failed["status"], "error");
  EXPECT_TRUE(failed["message"].get<std::string>().starts_with(kPluginSaveFailedText));
}

}  // namespace
}  // namespace tavrix::server::accounts
