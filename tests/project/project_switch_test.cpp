/*
 * Checks what switching projects does to the four things that must agree: the open pool, the
 * process-wide database path, the tag cache and the .last_project pointer files. Each test posts
 * to the configure-project route and then reads all or some of these directly. The route picks the
 * database by the last folder name of the path, while the pointer keeps the path as it was given.
 * Refused or failed switches must leave the earlier project in place, so those tests first open a
 * good one and compare against it.
 */
#include "project/project_switch.h"

#include <set>
#include <thread>

#include "core/logging.h"
#include "project_fixture.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

// A database for the folder name, created beforehand with the given tag values.
void seed_project_database(const std::string& folder_name, const std::vector<std::pair<std::string, std::string>>& tags) {
  // init_database() takes its target from the process-wide path, so that path is redirected for
  // the seeding and put back afterwards. Otherwise the route would see the seeded project as the
  // current one.
  const std::optional<std::string> saved = core::db_path_get();
  core::db_path_set(core::project_database_path(folder_name).string());
  auto pool = database::init_database();
  ASSERT_TRUE(pool.ok()) << pool.error();
  for (const auto& [id, value] : tags) {
    // The id doubles as the name, and the value is bound as text, which lets a test store
    // something that is not a number.
    auto done = pool->execute("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AI', ?)", {id, id, value});
    ASSERT_TRUE(done.ok()) << done.error();
  }
  if (saved) core::db_path_set(*saved);
}

using SwitchTest = ProjectTest;

TEST_F(SwitchTest, ChoosesTheDatabaseByTheFolderNameAndRecordsThePath) {
  struct Case {
    const char* what;
    std::optional<std::string> body;  // the JSON body
    std::string message;
    std::optional<std::string> folder;  // the database folder afterwards; nullopt: unchanged
    std::optional<std::string> pointer;
  };
  // The rows run in order against one fixture, so each starts from the project the previous row
  // left open. The first three keep the default database; the last three return to it, because
  // ".", ".." and "/" yield no usable folder name.
  const Case cases[] = {
      {"no path", R"({})", "Project configured: ", std::nullopt, std::nullopt},
      {"null path", R"({"path": null})", "Project configured: ", std::nullopt, std::nullopt},
      {"empty path", R"({"path": ""})", "Project configured: ", std::nullopt, std::nullopt},
      {"plain", R"({"path": "/work/Plant A"})", "Project configured: /work/Plant A", "Plant A", "/work/Plant A"},
      {"trailing slash", R"({"path": "/work/Plant B/"})", "Project configured: /work/Plant B/", "Plant B",
       "/work/Plant B/"},
      {"dot", R"({"path": "."})", "Project configured: .", "default_project", "."},
      {"dot dot", R"({"path": "/work/.."})", "Project configured: /work/..", "default_project", "/work/.."},
      {"root", R"({"path": "/"})", "Project configured: /", "default_project", "/"},
  };
  for (const auto& c : cases) {
    const std::string before = pool_path();
    const json reply = post("/api/configure-project", c.body);
    EXPECT_EQ(reply, (json{{"status", "success"}, {"message", c.message}})) << c.what;
    // For "/work/Plant B/" this is "Plant B/scada.db" under the data root: the trailing slash does
    // not count for the folder name, though the pointer below keeps it.
    const std::string want = c.folder ? (data_root() / *c.folder / "scada.db").string() : before;
    EXPECT_EQ(pool_path(), want) << c.what;
    EXPECT_EQ(core::db_path_get(), want) << c.what;
    // Rows without a pointer make no claim about the files; the others expect the same text in
    // both places.
    if (c.pointer) {
      EXPECT_EQ(file_text(home_.app_data() / ".last_project"), *c.pointer) << c.what;
      EXPECT_EQ(file_text(home_.documents() / "Tavrix/.last_project"), *c.pointer) << c.what;
    }
    EXPECT_TRUE(fs::is_regular_file(want)) << c.what;
  }
}

TEST_F(SwitchTest, ReloadsTagCacheWithTheNumbersOfTheNewDatabase) {
  seed_project_database("Tower", {{"t1", "12.5"}, {"t2", "not a number"}, {"t3", "-3"}});
  // Belongs to no row of the new database, so it shows whether the cache is replaced or merely
  // added to.
  cache_.insert("old_tag", 1.0);
  const json reply = post("/api/configure-project", R"({"path": "/sites/Tower"})");
  EXPECT_EQ(reply["status"], "success");
  // The whole map is compared: old_tag is gone, and t2 is left out because its text does not
  // parse, not stored as zero.
  EXPECT_EQ(cache_.snapshot(), (core::TagCache::Map{{"t1", 12.5}, {"t3", -3.0}}));
}

TEST_F(SwitchTest, TheProjectAlreadyOpenIsNotReopened) {
  ASSERT_EQ(post("/api/configure-project", R"({"path": "/work/Same"})")["status"], "success");
  cache_.insert("marker", 7.0);  // a reload would drop it
  // Starts after the first switch, so messages from that one cannot satisfy or spoil the checks
  // below.
  core::LogCapture log;
  // Another folder of the same name shares the database, and the pointer follows the folder.
  EXPECT_EQ(post("/api/configure-project", R"({"path": "/elsewhere/Same/"})")["status"], "success");
  // The marker is in no database, so it survives only if the cache was not reloaded.
  EXPECT_EQ(cache_.get("marker"), 7.0);
  EXPECT_TRUE(log.contains("DB already pointing to correct path: " + (data_root() / "Same/scada.db").string()));
  EXPECT_FALSE(log.contains("Switching DB"));
  EXPECT_EQ(file_text(home_.app_data() / ".last_project"), "/elsewhere/Same/");
}

TEST_F(SwitchTest, AnUnopenableDatabaseIsAnErrorAndKeepsTheOpenProject) {
  ASSERT_EQ(post("/api/configure-project", R"({"path": "/work/Good"})")["status"], "success");
  // Like the marker above, this entry exists in memory alone and would vanish if the failed switch
  // touched the cache.
  cache_.insert("kept", 1.0);
  const std::string good = pool_path();
  // A folder where the database file should be: SQLite cannot open it.
  fs::create_directories(data_root() / "Broken/scada.db");
  // The path must go back to the good database after the first failure. Were it left on the broken
  // one, the second request would match it and be answered as a success.
  for (int attempt = 0; attempt < 2; ++attempt) {  // a repeat is not taken for "already open"
    const json reply = post("/api/configure-project", R"({"path": "/work/Broken"})");
    EXPECT_EQ(reply["status"], "error");
    // Only the start of the message is fixed: the error text followed by the full database path.
    // Whatever follows is left open.
    EXPECT_EQ(reply["message"].get<std::string>().rfind(kOpenFailedText + (data_root() / "Broken/scada.db").string(), 0),
              0u)
        << reply.dump();
    EXPECT_EQ(pool_path(), good);
    EXPECT_EQ(core::db_path_get(), good);
    EXPECT_EQ(file_text(home_.app_data() / ".last_project"), "/work/Good");
    EXPECT_EQ(cache_.get("kept"), 1.0);
  }
  auto rows = pool_.read_pool()->query("SELECT COUNT(*) FROM tags");
  EXPECT_TRUE(rows.ok()) << "the old pool still serves";
}

TEST_F(SwitchTest, APathWithAControlCharacterIsRefusedAndNothingMoves) {
  ASSERT_EQ(post("/api/configure-project", R"({"path": "/work/Good"})")["status"], "success");
  const std::string good = pool_path();
  // Lists the database folders by name, so that a folder created for a refused path shows up as a
  // difference.
  auto folders = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(data_root())) names.insert(entry.path().filename().string());
    return names;
  };
  const auto folders_before = folders();
  // The raw literals keep the backslashes, so the JSON parser behind the route produces the
  // control characters. They cover NUL, newline, escape, DEL and U+0085, which lies in the second
  // control range above ASCII.
  for (const char* path : {R"(/work/Ev\u0000il)", R"(/work/Evil\n)", R"(/work/\u001b[2J)", R"(/work/Evil\u007f)",
                           R"(/work/\u0085)"}) {
    const json reply = post("/api/configure-project", std::string(R"({"path": ")") + path + "\"}");
    EXPECT_EQ(reply, (json{{"status", "error"}, {"message", kInvalidProjectPathText}})) << path;
    EXPECT_EQ(pool_path(), good) << path;
    EXPECT_EQ(file_text(home_.app_data() / ".last_project"), "/work/Good") << path;
    EXPECT_EQ(file_text(home_.documents() / "Tavrix/.last_project"), "/work/Good") << path;
  }
  EXPECT_EQ(folders(), folders_before) << "no database was opened for them";
}

// Either thread may win; what counts is that no mixture remains, such as North's pointer beside
// South's cache. Several rounds give different interleavings a chance.
TEST_F(SwitchTest, ConcurrentSwitchesLeavePointerPoolAndCacheOnOneProject) {
  seed_project_database("North", {{"n", "1"}});
  seed_project_database("South", {{"s", "2"}});
  for (int round = 0; round < 5; ++round) {
    std::thread north([&] { post("/api/configure-project", R"({"path": "/sites/North"})"); });
    std::thread south([&] { post("/api/configure-project", R"({"path": "/sites/South"})"); });
    // Both threads must be finished before the state is read, since the checks look at files, pool
    // and cache one after another.
    north.join();
    south.join();
    const std::string pointer = file_text(home_.app_data() / ".last_project");
    // The pointer decides which project counts as the winner: "/sites/North" gives "North", and
    // the pool, path and cache are then held to that name.
    const std::string name = core::project_folder_name(pointer);
    ASSERT_TRUE(name == "North" || name == "South") << pointer;
    EXPECT_EQ(pool_path(), (data_root() / name / "scada.db").string()) << round;
    EXPECT_EQ(core::db_path_get(), pool_path()) << round;
    const core::TagCache::Map want =
        name == "North" ? core::TagCache::Map{{"n", 1.0}} : core::TagCache::Map{{"s", 2.0}};
    EXPECT_EQ(cache_.snapshot(), want) << round;
  }
}

TEST_F(SwitchTest, ABodyThatIsNotTheRecordIsRefused) {
  const http::Response wrong_type = dispatch(http::Method::kPost, "/api/configure-project", R"({"path": 5})");
  // Valid JSON with a member of the wrong type gives 422, whereas the request below fails with 415
  // for want of a content type.
  EXPECT_EQ(wrong_type.status, 422);
  // Built by hand because dispatch() adds the JSON content type to every body.
  http::Request no_json;
  no_json.method = http::Method::kPost;
  no_json.path = "/api/configure-project";
  no_json.body = R"({"path": "/x/y"})";
  EXPECT_EQ(router_.dispatch(no_json).status, 415);
  // The fixture itself writes no pointer, so its absence shows that neither request got as far as
  // recording a path.
  EXPECT_FALSE(fs::exists(home_.app_data() / ".last_project"));
}

}  // namespace
}  // namespace tavrix::project::testing
