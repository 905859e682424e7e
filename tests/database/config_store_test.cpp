/*
 * Tests how configuration values travel between HTTP or bridge commands and the configs table.
 * Most cases post a body to a running server, look at the raw stored text with SQL, then read the
 * value back through GET, so the stored form and the returned form are checked apart. REST tokens
 * get the closest attention: they are sealed in the table, masked for some readers and copied,
 * still sealed, to a backup file. Further cases cover refused keys, failed statements and the
 * rollback of a partly failed save.
 */
#include "database/config_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/logging.h"
#include "core/tag_cache.h"
#include "database/config_commands.h"
#include "database/config_routes.h"
#include "database/swappable_pool.h"
#include "database/token_backup.h"
#include "database/token_protect.h"
#include "database_fixture.h"
#include "http/router.h"
#include "http/server.h"
#include "ipc/registry.h"
#include "testing/file_text.h"
#include "testing/http_client.h"

namespace tavrix::database {
namespace {

using tavrix::testing::file_text;

using json = nlohmann::json;
using tavrix::testing::HttpRequest;
using tavrix::testing::http_get;
using tavrix::testing::http_request;

// Runs the config routes on a local server over a fresh database. Tests reach the same pool
// directly through shared_, to inspect rows or to break the table on purpose.
class ConfigStore : public testing::DatabaseTest {
 protected:
  ConfigStore() : shared_(open_ok()) {
    http::Router router;
    register_config_routes(router, shared_);
    http::ServerOptions options;
    // Port 0 lets the system pick a free port; the helpers ask the server for the real one after
    // start().
    options.port = 0;
    server_ = std::make_unique<http::Server>(options, std::make_shared<const http::Router>(std::move(router)));
    EXPECT_TRUE(server_->start().ok());
  }

  // Expects status 200 even for a failed save, because the route reports failure in the "status"
  // field of the JSON body. Callers must check that field themselves.
  json post(const std::string& body) {
    auto reply = http_request(server_->port(), HttpRequest{"POST", "/api/configs", {{"Content-Type", "application/json"}}, body});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return json::parse(reply.body);
  }
  json get() { return json::parse(http_get(server_->port(), "/api/configs").body); }
  // Reads the column as it stands, with no JSON decoding or unsealing; nullopt means there is no
  // such row.
  std::optional<std::string> stored(const std::string& key) {
    return text_of(shared_.read_pool().pool(), "SELECT value FROM configs WHERE key = ?", {key});
  }

  // Declared before server_, so the server is destroyed first and the pool outlives the routes
  // that were registered with it.
  SwappableDbPool shared_;
  core::TagCache tags_;
  std::unique_ptr<http::Server> server_;
};

TEST_F(ConfigStore, StoresBareTextsAndCompactJsonAndReadsThemBack) {
  // The table already holds db_schema_version at this point, yet data is empty: GET returns a
  // chosen set of keys, not the whole table.
  EXPECT_EQ(get(), json::parse(R"({"data": {}, "status": "success"})"));
  struct Case {
    const char* body;
    const char* key;
    const char* stored;
    json returned;
  };
  // Strings are stored bare, other values as compact JSON with sorted keys. Reading parses the
  // text where it can, so the type may change: the string "12" is stored as 12 and comes back as a
  // number, while bacnet_ip is not JSON and comes back as text.
  const Case cases[] = {
      {R"({"commType": "bacnet_ip"})", "commType", "bacnet_ip", "bacnet_ip"},
      {R"({"autoRefreshTime": "12"})", "autoRefreshTime", "12", 12},
      {R"({"commType": null})", "commType", "null", nullptr},
      {R"({"isOperationMode": true})", "isOperationMode", "true", true},
      {R"({"tcpConfig": [ {"port": 502, "ip": "127.0.0.1"} ]})", "tcpConfig", R"([{"ip":"127.0.0.1","port":502}])",
       json::parse(R"([{"ip":"127.0.0.1","port":502}])")},
      {R"({"historyModels": {"z": 0, "y": [true]}})", "historyModels", R"({"y":[true],"z":0})", json::parse(R"({"y":[true],"z":0})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(post(c.body), json::parse(R"({"status": "success"})"));
    EXPECT_EQ(stored(c.key), c.stored);
    EXPECT_EQ(get()["data"][c.key], c.returned);
  }
}

TEST_F(ConfigStore, StoresOnlyKnownKeysAndNeverTheSystemPassword) {
  // Stored although GET never returns it.
  EXPECT_EQ(post(R"({"modbusConfig": {"ip": "127.0.0.1"}})")["status"], "success");
  EXPECT_EQ(stored("modbusConfig"), R"({"ip":"127.0.0.1"})");
  EXPECT_FALSE(get()["data"].contains("modbusConfig"));

  // An older configuration file with keys this version does not store: the known ones are saved.
  const json partial = post(R"({"system_password": "1234", "bogus": 1, "commType": "tcp", "db_schema_version": "3"})");
  EXPECT_EQ(partial["status"], "success");
  // The refused keys are listed in alphabetical order, not in the order of the request, and by
  // name alone without their values.
  EXPECT_EQ(partial["message"], std::string(kUnknownConfigKeysText) + "bogus, db_schema_version, system_password");
  EXPECT_EQ(stored("db_schema_version"), "2");  // only the open writes it; "3" would lock the project out
  EXPECT_EQ(stored("commType"), "tcp");  // the known key is still saved
  EXPECT_EQ(stored("system_password"), std::nullopt);
  EXPECT_EQ(stored("bogus"), std::nullopt);

  // Not an object: nothing stored, success. A repeated key keeps its last value.
  EXPECT_EQ(post("[1, 2]")["status"], "success");
  EXPECT_EQ(post(R"("abc")")["status"], "success");
  EXPECT_EQ(post(R"({"s7Config": [1], "s7Config": [2]})")["status"], "success");
  EXPECT_EQ(stored("s7Config"), "[2]");

  // A key present in the table but outside the returned set stays out of GET.
  auto guard = shared_.read_pool();
  // This writes straight to the table, past the list of keys that POST accepts, which is how a row
  // outside the returned set gets there.
  ASSERT_TRUE(save_user_setting(guard.pool(), "trend_map_settings", R"({"subTab":"trend"})").ok());
  EXPECT_FALSE(read_configs(guard.pool()).contains("trend_map_settings"));
}

TEST_F(ConfigStore, AnswersAFailedStatementWithAnError) {
  {
    auto guard = shared_.read_pool();
    ASSERT_TRUE(guard->execute("DROP TABLE configs").ok());
  }
  const json reply = post(R"({"commType": "tcp"})");
  EXPECT_EQ(reply["status"], "error");
  EXPECT_NE(reply["message"].get<std::string>().find(std::string(kConfigSaveFailedText) + "commType: "), std::string::npos);
  // Reading from the dropped table gives empty data and still says success, so a failed read looks
  // the same as an empty configuration.
  EXPECT_EQ(get(), json::parse(R"({"data": {}, "status": "success"})"));
}

TEST_F(ConfigStore, KeepsRestTokensSealedAtRest) {
  // The blank token sits in the middle on purpose: it shows below whether the backup numbers the
  // tokens it writes or their places in the array.
  const auto reply = post(R"({"restapiConfig": [{"endpointUrl": "http://127.0.0.1:9/x", "token": "SECRET123"},
                                                {"token": "  "}, {"token": "OTHER456"}]})");
  EXPECT_EQ(reply["status"], "success");
  EXPECT_EQ(get()["data"]["restapiConfig"][0]["token"], "SECRET123");
  EXPECT_EQ(get()["data"]["restapiConfig"][2]["token"], "OTHER456");

  // Neither the database file nor its journal holds the token in clear.
  shared_.swap(Pool());
  std::string bytes;
  // Reads every file in the database's folder, so text left in a companion file such as a journal
  // is found as well.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path())) {
    bytes += file_text(entry.path());
  }
  // Without this check the search for the token could pass on an empty or wrong set of files.
  EXPECT_NE(bytes.find("http://127.0.0.1:9/x"), std::string::npos);  // the value itself is there
  EXPECT_EQ(bytes.find("SECRET123"), std::string::npos);
  const auto key = home_.app_data() / kTokenKeyFile;
  struct stat st{};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: 0600 lets the owner read and
  // write and gives nobody else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(key), 32u);

  const std::string backup = file_text(home_.documents() / "Tavrix" / "data" / kTokenBackupFile);
  EXPECT_EQ(backup.find("SECRET123"), std::string::npos);
  // rfind with position 0 can match at the start alone, so this tests that the file begins with
  // the header.
  EXPECT_EQ(backup.rfind(std::string(36, '=') + "\nTavrix REST API Token Backup\n" + std::string(36, '=') + "\n\nSaved at: ", 0), 0u);
  EXPECT_NE(backup.find("\n\nToken [1]: sealed:v1:"), std::string::npos);
  EXPECT_NE(backup.find("\nToken [2]: sealed:v1:"), std::string::npos);
  // OTHER456 is the third array entry but is written as Token [2]; a skipped token uses up no
  // number.
  EXPECT_EQ(backup.find("Token [3]"), std::string::npos);  // the blank token is skipped
  const std::string tail = "\n\n* Keep this file secure. This token is required to authenticate API requests to Tavrix.";
  EXPECT_EQ(backup.substr(backup.size() - tail.size()), tail);
  // 11 is the length of "Token [1]: ", so the line starts at the sealed text, which the next check
  // cuts at the line break and restores.
  const auto line = backup.substr(backup.find("Token [1]: ") + 11);
  EXPECT_EQ(restore_token(line.substr(0, line.find('\n'))).value(), "SECRET123");
}

TEST_F(ConfigStore, MasksSetRestTokensForReadersWhoMayNotSeeThem) {
  const json rest = json::parse(R"([{"endpointUrl":"http://127.0.0.1:9/x","token":"SECRET123"},{"token":""},
                                     {"token":7},{"endpointUrl":"http://127.0.0.1:9/y"}])");
  ASSERT_EQ(post(json{{"restapiConfig", rest}}.dump())["status"], "success");
  json masked = rest;
  // Only the first entry changes. An empty token, a number and a missing token stay as they are,
  // so a reader can still tell that no token is set there.
  masked[0]["token"] = kMaskedToken;
  {
    auto guard = shared_.read_pool();
    EXPECT_EQ(read_configs(guard.pool(), ConfigSecrets::kMasked)["restapiConfig"], masked);
    EXPECT_EQ(read_configs(guard.pool())["restapiConfig"], rest);
  }
  // Served on the web server without a session guard, the route keeps the tokens back.
  http::Router router;
  register_config_routes(router, shared_);
  http::ServerOptions options;
  options.port = 0;
  // The routes and the pool match those of the fixture's server; the server type is what differs,
  // and it decides whether GET masks the tokens.
  options.server_type = http::ServerType::kWeb;
  http::Server web(options, std::make_shared<const http::Router>(std::move(router)));
  ASSERT_TRUE(web.start().ok());
  EXPECT_EQ(json::parse(http_get(web.port(), "/api/configs").body)["data"]["restapiConfig"], masked);
  EXPECT_EQ(get()["data"]["restapiConfig"], rest);
}

TEST_F(ConfigStore, WritesTheTokenBackupOnlyForAnArrayWithAToken) {
  const auto file = home_.documents() / "Tavrix" / "data" / kTokenBackupFile;
  EXPECT_EQ(post(R"({"restapiConfig": [{"token": " \t"}, {"token": "\u3000\u00a0"}]})")["status"], "success");
  EXPECT_FALSE(std::filesystem::exists(file));  // Unicode blanks are blanks too
  // A single object instead of an array gets no backup file, but its token is still sealed in the
  // table and restored by GET.
  EXPECT_EQ(post(R"({"restapiConfig": {"token": "SINGLE1"}})")["status"], "success");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(stored("restapiConfig")->find("SINGLE1"), std::string::npos);  // sealed all the same
  EXPECT_EQ(get()["data"]["restapiConfig"]["token"], "SINGLE1");
}

TEST_F(ConfigStore, AFailedTokenBackupIsLoggedAndTheConfigurationStillSaved) {
  // A file where the data folder should be: the backup cannot be written.
  std::filesystem::create_directories(home_.documents() / "Tavrix");
  { std::ofstream(home_.documents() / "Tavrix" / "data") << "not a folder"; }
  // The capture must exist before the post, or the warning written while saving would be missed.
  core::LogCapture capture;
  EXPECT_EQ(post(R"({"restapiConfig": [{"token": "SECRET123"}]})")["status"], "success");
  EXPECT_EQ(capture.count("REST token backup not written: Cannot "), 1u) << capture.text();
  // The warning may name the failure but must not carry the token.
  EXPECT_EQ(capture.count("SECRET123"), 0u);
  EXPECT_EQ(get()["data"]["restapiConfig"][0]["token"], "SECRET123");
}

TEST_F(ConfigStore, SavesTheKnownKeysInOneTransaction) {
  {
    auto guard = shared_.read_pool();
    // The trigger refuses the s7Config row alone. commType is valid by itself, so its absence
    // afterwards shows that the keys share one transaction.
    ASSERT_TRUE(guard->execute("CREATE TRIGGER no_s7 BEFORE INSERT ON configs WHEN NEW.key = 's7Config' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END").ok());
  }
  const json reply = post(R"({"commType": "tcp", "s7Config": [1], "zzz": 1})");
  EXPECT_EQ(reply["status"], "error");
  EXPECT_NE(reply["message"].get<std::string>().find(std::string(kConfigSaveFailedText) + "s7Config: "), std::string::npos);
  EXPECT_EQ(stored("commType"), std::nullopt) << "a failed key leaves the whole save out";
}

TEST_F(ConfigStore, ADeeplyNestedStoredValueIsAnsweredAsItsText) {
  // Valid JSON, but 100,000 levels deep. It comes back as one string of 200,000 characters, not as
  // nested arrays, which would cost a level of recursion each when the reply is written out.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  {
    auto guard = shared_.read_pool();
    ASSERT_TRUE(guard->execute("INSERT INTO configs (key, value) VALUES ('s7Config', ?)", {deep}).ok());
  }
  const json data = get()["data"];
  EXPECT_EQ(data["s7Config"], deep);
}

TEST_F(ConfigStore, ATokenThatLooksSealedIsSealedToo) {
  // The prefix in the input is no proof of sealing. If it were taken as one, CLEARTEXT would land
  // in the table as typed.
  EXPECT_EQ(post(R"({"restapiConfig": [{"token": "sealed:v1:CLEARTEXT"}]})")["status"], "success");
  EXPECT_EQ(stored("restapiConfig")->find("CLEARTEXT"), std::string::npos);
  EXPECT_EQ(get()["data"]["restapiConfig"][0]["token"], "sealed:v1:CLEARTEXT");
}

TEST(TokenProtect, SealsEveryTextAndRestoresLegacyClearText) {
  // Gives the token key a temporary home folder, so the test does not touch the user's own key
  // file.
  tavrix::testing::TempHome home;
  const auto sealed = protect_token("abc").value();
  EXPECT_TRUE(is_sealed_token(sealed));
  EXPECT_NE(protect_token("abc").value(), sealed);  // a fresh nonce each time
  // A text that only looks sealed is sealed like any other, never kept behind the prefix.
  const auto twice = protect_token(sealed).value();
  EXPECT_NE(twice, sealed);
  // Each restore takes off one layer: twice gives back sealed, and sealed gives back "abc".
  EXPECT_EQ(restore_token(twice).value(), sealed);
  EXPECT_EQ(restore_token(sealed).value(), "abc");
  EXPECT_EQ(restore_token(protect_token("").value()).value(), "");
  // The prefix alone decodes to no bytes at all, which is too short to be a sealed token.
  EXPECT_FALSE(restore_token(kSealedTokenPrefix).ok());
  // Text without the prefix is returned unchanged, so tokens stored before sealing remain
  // readable.
  EXPECT_EQ(restore_token("plain-old-token").value(), "plain-old-token");
  std::string damaged = sealed;
  // Swaps the last character for one sure to differ: A becomes B, anything else becomes A.
  // Restoring must then fail rather than return altered text.
  damaged.back() = damaged.back() == 'A' ? 'B' : 'A';
  EXPECT_FALSE(restore_token(damaged).ok());
}

TEST_F(ConfigStore, UserSettingsCommandsReadAndWriteRawText) {
  ipc::Registry registry;
  register_config_commands(registry, shared_);
  // get() waits for the command to finish, so each call sees the effects of those before it.
  auto call = [&](const char* name, json args) { return registry.call(name, std::move(args)).get(); };

  // The result is a JSON string holding the two characters {}, not an empty object: these commands
  // pass raw text both ways, and a missing key reads as "{}".
  EXPECT_EQ(call("get_user_settings", {{"key", "trend_map_settings"}}).value(), json("{}"));
  EXPECT_EQ(call("save_user_settings", {{"key", "trend_map_settings"}, {"value", R"({"subTab":"trend"})"}}).value(), json(nullptr));
  EXPECT_EQ(call("get_user_settings", {{"key", "trend_map_settings"}}).value(), json(R"({"subTab":"trend"})"));
  // Neither the key nor the value is checked against the config list or for JSON syntax here,
  // unlike POST; just the reserved keys below are refused.
  EXPECT_EQ(call("save_user_settings", {{"key", "x"}, {"value", "not json"}}).ok(), true);
  EXPECT_EQ(call("get_user_settings", {{"key", "x"}}).value(), json("not json"));

  auto refused = call("save_user_settings", {{"key", "system_password"}, {"value", "0000"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kSystemPasswordRefusedText);
  EXPECT_EQ(stored("system_password"), std::nullopt);
  auto version = call("save_user_settings", {{"key", "db_schema_version"}, {"value", "3"}});
  ASSERT_FALSE(version.ok());
  EXPECT_EQ(version.error(), kSchemaVersionRefusedText);
  EXPECT_EQ(stored("db_schema_version"), std::optional<std::string>("2"));
  EXPECT_FALSE(call("save_user_settings", {{"key", "x"}}).ok());  // value is required

  // The system password's hash is never handed out; REST tokens are sealed as by POST, and the
  // bridge hands them to the window's page masked, as the API does to a reader who is no
  // administrator (the page may not have logged in).
  {
    auto guard = shared_.read_pool();
    // The row is planted with SQL because the command refuses to write this key. Reading it must
    // give an error, not the stored text.
    ASSERT_TRUE(guard->execute("INSERT INTO configs (key, value) VALUES ('system_password', 'HASH')").ok());
  }
  auto hash = call("get_user_settings", {{"key", "system_password"}});
  ASSERT_FALSE(hash.ok());
  EXPECT_EQ(hash.error(), kSystemPasswordUnreadableText);
  const std::string rest = R"([{"endpointUrl":"http://127.0.0.1:9/x","token":"SECRET123"},{"token":""}])";
  EXPECT_EQ(call("save_user_settings", {{"key", "restapiConfig"}, {"value", rest}}).value(), json(nullptr));
  EXPECT_EQ(stored("restapiConfig")->find("SECRET123"), std::string::npos);
  // The set token is replaced by asterisks, while the empty one stays empty. The next check reads
  // the same row through GET and gets the real token, so masking happens on reading and the table
  // keeps the sealed original.
  EXPECT_EQ(call("get_user_settings", {{"key", "restapiConfig"}}).value(),
            json(R"([{"endpointUrl":"http://127.0.0.1:9/x","token":"********"},{"token":""}])"));
  EXPECT_EQ(get()["data"]["restapiConfig"][0]["token"], "SECRET123");

  {
    auto guard = shared_.read_pool();
    ASSERT_TRUE(guard->execute("DROP TABLE configs").ok());
  }
  auto failed = call("save_user_settings", {{"key", "x"}, {"value", "1"}});
  ASSERT_FALSE(failed.ok());
  // A failed save passes on the database's message, which names the table. A failed read does not:
  // it answers "{}", just as for a key that was never saved.
  EXPECT_NE(failed.error().find("configs"), std::string::npos) << failed.error();
  EXPECT_EQ(call("get_user_settings", {{"key", "x"}}).value(), json("{}"));
}

}  // namespace
}  // namespace tavrix::database
