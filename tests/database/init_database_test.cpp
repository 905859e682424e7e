/*
 * Opens SQLite project files through init_database and checks what it leaves in the file, in the
 * log and in the error text. Many of the tests first shape a file, often through a bare Connection
 * so that none of the open's own steps run on it, then open it and query the resulting pool.
 * init_database is given no path: it uses the one set through core::db_path_set, which the fixture
 * sets before each test body, so a test that wants another path must set it before the open. A
 * LogCapture likewise has to exist before the open whose lines it counts.
 */
#include <atomic>
#include <fstream>
#include <thread>
#include <set>
#include <sstream>

#include "core/install_settings.h"
#include "core/logging.h"
#include "core/password_hash.h"
#include "core/places.h"
#include "database/schema.h"
#include "database_fixture.h"
#include "testing/file_text.h"

namespace tavrix::database::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

namespace fs = std::filesystem;

// Virtual tables and the helper tables they create also have type 'table' in sqlite_master, so the
// set can hold more names than a test expects. Callers therefore look up single names and do not
// compare the whole set. A failed query is recorded as a test failure and gives an empty set.
std::set<std::string> table_names(const Pool& pool) {
  std::set<std::string> names;
  auto rows = pool.query("SELECT name FROM sqlite_master WHERE type = 'table'");
  EXPECT_TRUE(rows.ok());
  if (rows) {
    for (const Row& r : *rows) names.insert(std::get<std::string>(r[0]));
  }
  return names;
}

std::vector<std::string> column_names(const Pool& pool, const std::string& table) {
  std::vector<std::string> names;
  auto rows = pool.query("SELECT name FROM pragma_table_info(?)", {table});
  EXPECT_TRUE(rows.ok());
  if (rows) {
    for (const Row& r : *rows) names.push_back(std::get<std::string>(r[0]));
  }
  return names;
}

// Returns the rest of the first line that starts with the marker, or an empty string when the file
// is missing or has no such line. Because the first match wins, the test that recreates the
// administrator needs the new password to be on the first such line.
std::string initial_admin_password() {
  std::ifstream in(core::app_data_dir() / core::kCredentialsFile);
  const std::string marker = "initial administrator password (user \"admin\"): ";
  std::string line;
  while (std::getline(in, line)) {
    // With a start position of 0, rfind can match only at the beginning of the line, so this is a
    // prefix test.
    if (line.rfind(marker, 0) == 0) return line.substr(marker.size());
  }
  return {};
}

TEST_F(DatabaseTest, FreshFileGetsEveryTableTheAdministratorAndVersionTwo) {
  core::LogCapture log;
  Pool pool = open_ok();
  ASSERT_TRUE(pool.valid());

  const std::set<std::string> tables = table_names(pool);
  for (const char* t : {"tag_current", "tags", "users", "audit_log", "configs", "schedules", "alarm_history",
                        "docs_metadata", "vec_docs"}) {
    EXPECT_TRUE(tables.count(t)) << t;
  }
  // The exact count makes a column added to or dropped from the fresh table show up here.
  EXPECT_EQ(column_names(pool, "tags").size(), 23u);
  EXPECT_EQ(text_of(pool, "SELECT value FROM configs WHERE key = 'db_schema_version'"), "2");

  auto admin = pool.query("SELECT password_hash, role FROM users WHERE username = 'admin'");
  ASSERT_TRUE(admin.ok());
  ASSERT_EQ(admin->size(), 1u);
  const std::string hash = std::get<std::string>((*admin)[0][0]);
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(std::get<std::string>((*admin)[0][1]), R"({"monitoring":true,"control":true,"admin":true})");
  const std::string password = initial_admin_password();
  // An empty result from the helper stops the test here, before it could look like a hashing
  // problem.
  ASSERT_EQ(password.size(), 16u);
  EXPECT_EQ(core::verify_password(hash, password), core::PasswordCheck::kMatch);

  EXPECT_TRUE(log.contains("Initializing SQLite DB at: " + path_));
  EXPECT_TRUE(log.contains("sqlite-vec version loaded: v0."));
  // A new file has no stored version, so both steps are expected to run and log once, just as they
  // do for an old file without a version row.
  EXPECT_EQ(log.count(kMigrationV1Line), 1u);
  EXPECT_EQ(log.count(kMigrationV2Line), 1u);
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(DatabaseTest, ReopenMigratesNothingAndKeepsAccountsAndAliasedExposure) {
  {
    Pool pool = open_ok();
    // 'kept' is no real hash; finding it again later shows that an open leaves an existing
    // administrator row alone.
    ASSERT_TRUE(pool.execute("UPDATE users SET password_hash = 'kept' WHERE username = 'admin'").ok());
    // All three tags start exposed and differ only in their alias: a filled one, an empty one and
    // NULL.
    ASSERT_TRUE(pool.execute("INSERT INTO tags (id, name, type, alias, mobile_expose) VALUES "
                             "('a', 'a', 'AI', 'Alias', 1), ('b', 'b', 'AI', '', 1), ('c', 'c', 'AI', NULL, 1)")
                    .ok());
  }
  // This is already the second open, so the schema text is taken after a reopen and compared with
  // the one after the next. sqlite_master holds the CREATE text of each object, and group_concat
  // skips the NULL of automatic indexes.
  const auto schema_before = text_of(open_ok(), "SELECT group_concat(sql, ';') FROM sqlite_master");
  core::LogCapture log;
  Pool pool = open_ok();
  // The column exists, so the one attempt fails and is logged as ignored.
  EXPECT_EQ(log.count("ADD COLUMN priority"), 1u) << log.text();
  EXPECT_EQ(log.count("[DB Migration]"), 0u);
  EXPECT_EQ(text_of(pool, "SELECT group_concat(sql, ';') FROM sqlite_master"), schema_before);
  EXPECT_EQ(text_of(pool, "SELECT password_hash FROM users WHERE username = 'admin'"), "kept");
  // Exposure survives only with a non-empty alias: a keeps 1, while b (empty) and c (NULL) were
  // reset to 0 by an open. The inner ORDER BY fixes the order of the joined text.
  EXPECT_EQ(text_of(pool, "SELECT group_concat(id || mobile_expose, ',') FROM (SELECT * FROM tags ORDER BY id)"),
            "a1,b0,c0");

  // Without the row, the next open has to create the account again. The new hash must match the
  // password in the credentials file, so the two have to be written as a pair.
  ASSERT_TRUE(pool.execute("DELETE FROM users WHERE username = 'admin'").ok());
  Pool again = open_ok();
  auto hash = text_of(again, "SELECT password_hash FROM users WHERE username = 'admin'");
  ASSERT_TRUE(hash.has_value());
  EXPECT_EQ(core::verify_password(*hash, initial_admin_password()), core::PasswordCheck::kMatch);
}

// Text that is not a strict integer, a missing row and a negative number all run both steps, 1
// runs only the second, and 2 runs neither. The file already has the current layout, so the cases
// that run both also show that the steps can be repeated on it.
TEST_F(DatabaseTest, StoredVersionDecidesTheMigrations) {
  struct Case {
    std::optional<std::string> stored;  // nullopt: no version row
    bool v1;
    bool v2;
  };
  const Case cases[] = {
      {"1", false, true}, {"abc", true, true}, {"", true, true},   {" 2", true, true},
      {"2.0", true, true}, {"-1", true, true}, {"+1", false, true}, {std::nullopt, true, true},
      {"2", false, false}, {"+2", false, false},
  };
  // Creates the configs table that the loop edits directly.
  ASSERT_TRUE(open_ok().valid());
  for (const Case& c : cases) {
    const std::string label = c.stored.value_or("(none)");
    {
      auto conn = Connection::open(path_);
      ASSERT_TRUE(conn.ok());
      // Deleting first serves both kinds of case: the row stays away for nullopt, and otherwise
      // the insert cannot collide with the row left by the previous open.
      ASSERT_TRUE((*conn)->execute("DELETE FROM configs WHERE key = 'db_schema_version'").ok());
      if (c.stored) {
        ASSERT_TRUE(
            (*conn)->execute("INSERT INTO configs (key, value) VALUES ('db_schema_version', ?)", {*c.stored}).ok());
      }
    }
    core::LogCapture log;
    Pool pool = open_ok();
    EXPECT_EQ(log.count(kMigrationV1Line), c.v1 ? 1u : 0u) << label;
    EXPECT_EQ(log.count(kMigrationV2Line), c.v2 ? 1u : 0u) << label;
    // Holds for "+2" as well, where no step runs: the open still leaves the version in its plain
    // form.
    EXPECT_EQ(text_of(pool, "SELECT value FROM configs WHERE key = 'db_schema_version'"), "2") << label;
  }
}

TEST_F(DatabaseTest, NewerSchemaVersionIsRefusedAndLeftAsItIs) {
  ASSERT_TRUE(open_ok().valid());
  {
    auto conn = Connection::open(path_);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE((*conn)->execute("UPDATE configs SET value = '3' WHERE key = 'db_schema_version'").ok());
  }
  // Called directly because open_ok would record the expected refusal as a test failure.
  auto refused = init_database();
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("schema version 3"), std::string::npos) << refused.error();
  EXPECT_NE(refused.error().find(path_), std::string::npos) << refused.error();

  // Reads through a bare Connection, since init_database would refuse the file again. Finding 3
  // shows that the refused open did not write its own version over it.
  auto conn = Connection::open(path_);
  ASSERT_TRUE(conn.ok());
  auto stored = (*conn)->query_value("SELECT value FROM configs WHERE key = 'db_schema_version'");
  ASSERT_TRUE(stored.ok() && stored->has_value());
  EXPECT_EQ(std::get<std::string>(**stored), "3");
}

TEST_F(DatabaseTest, OldTagsTablesGainTheColumnsTheirVersionLacks) {
  struct Case {
    const char* name;
    const char* setup;                 // the file as an older release left it
    std::vector<const char*> present;  // columns of the tags table after the open
    std::vector<const char*> absent;
    std::optional<std::string> row;    // data_type/priority/value of tag t1, where the file has it
    bool v1;                           // the migration lines logged
    bool v2;
  };
  // In the first file t1 sets neither data_type nor priority, so Int16 and 16 are filled in by the
  // open while 5 is the tag's own value. The second file is already at version 2 and skips both
  // steps, yet must gain priority, because adding that column is tried whatever the version is.
  const Case cases[] = {
      {"version 1 layout, no version row",
       "CREATE TABLE tags (id VARCHAR PRIMARY KEY, name VARCHAR NOT NULL, type VARCHAR NOT NULL, "
       "alias VARCHAR, mobile_expose BOOLEAN DEFAULT 0, address VARCHAR, unit VARCHAR, "
       "scale FLOAT DEFAULT 1.0, deadband FLOAT DEFAULT 0.0, description TEXT, value VARCHAR, "
       "comment TEXT, range_min VARCHAR, range_max VARCHAR, off_label VARCHAR, on_label VARCHAR, "
       "ai_anomaly BOOLEAN DEFAULT 0);"
       "INSERT INTO tags (id, name, type, value) VALUES ('t1', 'T1', 'AI', '5');",
       {"data_type", "comm_port", "read_expr", "write_expr", "bems_category", "priority"},
       {},
       "Int16/16/5",
       true,
       true},
      {"version 2 file without the priority column",
       "CREATE TABLE tags (id VARCHAR PRIMARY KEY, name VARCHAR NOT NULL, type VARCHAR NOT NULL, "
       "alias VARCHAR, mobile_expose BOOLEAN DEFAULT 0, address VARCHAR, value VARCHAR);"
       "CREATE TABLE configs (key VARCHAR PRIMARY KEY, value TEXT);"
       "INSERT INTO configs VALUES ('db_schema_version', '2');",
       {"priority"},
       {"comm_port"},  // version 2: no V1 step
       std::nullopt,
       false,
       false},
  };
  for (const Case& c : cases) {
    fs::remove_all(fs::path(path_).parent_path());  // the previous case's file, WAL and all
    fs::create_directories(fs::path(path_).parent_path());
    {
      auto conn = Connection::open(path_);
      ASSERT_TRUE(conn.ok()) << c.name;
      ASSERT_TRUE((*conn)->exec(c.setup).ok()) << c.name;
    }
    core::LogCapture log;
    Pool pool = open_ok();
    const auto columns = column_names(pool, "tags");
    for (const char* column : c.present)
      EXPECT_NE(std::find(columns.begin(), columns.end(), column), columns.end()) << c.name << ": " << column;
    for (const char* column : c.absent)
      EXPECT_EQ(std::find(columns.begin(), columns.end(), column), columns.end()) << c.name << ": " << column;
    if (c.row) {
      EXPECT_EQ(text_of(pool, "SELECT data_type || '/' || priority || '/' || value FROM tags WHERE id = 't1'"), *c.row)
          << c.name;
    }
    EXPECT_EQ(log.count(kMigrationV1Line), c.v1 ? 1u : 0u) << c.name;
    EXPECT_EQ(log.count(kMigrationV2Line), c.v2 ? 1u : 0u) << c.name;
  }
}

TEST_F(DatabaseTest, LegacyHistoryTableIsRenamedUnlessTheNewNameIsTaken) {
  // SQLite creates a missing file but not a missing folder, and here the Connection comes before
  // init_database.
  fs::create_directories(fs::path(path_).parent_path());
  {
    auto conn = Connection::open(path_);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE((*conn)->exec("CREATE TABLE tag_history (tag_id VARCHAR, value FLOAT, ts DATETIME);"
                              "INSERT INTO tag_history VALUES ('a', 1.5, '2024-01-01 00:00:00');")
                    .ok());
  }
  {
    core::LogCapture log;
    Pool pool = open_ok();
    EXPECT_EQ(log.count(kLegacyHistoryLine), 1u);
    const auto tables = table_names(pool);
    EXPECT_FALSE(tables.count("tag_history"));
    // The row moved with the table: tag id a joined to the value 1.5.
    EXPECT_EQ(text_of(pool, "SELECT tag_id || value FROM tag_history_legacy"), "a1.5");
  }
  // A second legacy table beside an existing tag_history_legacy: both stay, the line repeats.
  {
    auto conn = Connection::open(path_);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE((*conn)->exec("CREATE TABLE tag_history (tag_id VARCHAR);").ok());
  }
  for (int i = 0; i < 2; ++i) {
    core::LogCapture log;
    Pool pool = open_ok();
    EXPECT_EQ(log.count(kLegacyHistoryLine), 1u);
    const auto tables = table_names(pool);
    EXPECT_TRUE(tables.count("tag_history"));
    EXPECT_TRUE(tables.count("tag_history_legacy"));
  }
}

TEST_F(DatabaseTest, GarbageFileIsRefusedAndLeftUntouched) {
  fs::create_directories(fs::path(path_).parent_path());
  // The content lacks the header that SQLite expects at the start of a database, so the open fails
  // with SQLite's own message for that.
  const std::string garbage(8192, 'x');
  { std::ofstream(path_, std::ios::binary) << garbage; }
  auto pool = init_database();
  ASSERT_FALSE(pool.ok());
  EXPECT_EQ(pool.error(), "file is not a database");
  EXPECT_EQ(tavrix::testing::file_text(path_), garbage);
}

TEST_F(DatabaseTest, MissingFoldersAreCreatedAndUnreachableOnesFail) {
  const fs::path deep = home_.root() / "a" / "b" / "c" / "scada.db";
  core::db_path_set(deep.string());
  ASSERT_TRUE(open_ok().valid());
  EXPECT_TRUE(fs::is_regular_file(deep));

  const fs::path blocker = home_.root() / "blocker";
  { std::ofstream(blocker) << "a file, not a folder"; }
  // A regular file stands where a folder is needed, so the path below it cannot be created. The
  // error is expected to be SQLite's message, not one about the folder.
  core::db_path_set((blocker / "sub" / "scada.db").string());
  auto pool = init_database();
  ASSERT_FALSE(pool.ok());
  EXPECT_EQ(pool.error(), "unable to open database file");
}

TEST_F(DatabaseTest, WithoutDbPathTheDocumentsFallbackIsUsed) {
  core::db_path_set("");  // an empty value is no path: it would give a throw-away database
  EXPECT_EQ(choose_database_path(), (home_.documents() / "Tavrix" / "data.db").string());
  core::db_path_clear();
  EXPECT_EQ(choose_database_path(), (home_.documents() / "Tavrix" / "data.db").string());
  // Shows that init_database follows the same choice as choose_database_path and creates the
  // folder for it.
  Pool pool = open_ok();
  EXPECT_TRUE(fs::is_regular_file(home_.documents() / "Tavrix" / "data.db"));
  EXPECT_EQ(text_of(pool, "SELECT value FROM configs WHERE key = 'db_schema_version'"), "2");
}

TEST_F(DatabaseTest, VectorSearchWorksOnTwoIndependentPools) {
  Pool first = open_ok();
  Pool second = open_ok();
  ASSERT_TRUE(first.valid() && second.valid());
  ASSERT_TRUE(first.execute("CREATE VIRTUAL TABLE knn USING vec0(embedding float[3])").ok());
  ASSERT_TRUE(first.execute("INSERT INTO knn (rowid, embedding) VALUES (1, '[1,0,0]'), (2, '[0,1,0]')").ok());
  ASSERT_TRUE(second.execute("INSERT INTO knn (rowid, embedding) VALUES (3, '[0.9,0.1,0]')").ok());
  for (const Pool* pool : {&first, &second}) {
    // From [1,0,0], row 1 is at distance 0, row 3 at about 0.14 and row 2 at about 1.41, so k = 2
    // keeps 1 and 3. Row 3 was written through the second pool, and the first must find it too.
    auto rows = pool->query("SELECT rowid FROM knn WHERE embedding MATCH '[1,0,0]' AND k = 2 ORDER BY distance");
    ASSERT_TRUE(rows.ok()) << rows.error();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>((*rows)[0][0]), 1);
    EXPECT_EQ(std::get<std::int64_t>((*rows)[1][0]), 3);
  }
}

TEST_F(DatabaseTest, ConcurrentOpensOfOneFileAllSucceed) {
  // Creates the file beforehand, so the threads compete over reopening it and not over building
  // the schema.
  ASSERT_TRUE(open_ok().valid());
  std::vector<std::thread> opens;
  std::atomic<int> succeeded{0};
  for (int i = 0; i < 4; ++i) {
    opens.emplace_back([&] {
      auto pool = init_database();
      // Each thread also writes a row, so success means a usable pool and not just an open that
      // returned. The threads only count, and the check follows after all have been joined.
      if (pool && pool->execute("INSERT INTO audit_log (action) VALUES ('open')").ok()) ++succeeded;
    });
  }
  for (auto& t : opens) t.join();
  EXPECT_EQ(succeeded.load(), 4);
}

TEST(SchemaVersionText, ReadsOnlyStrictIntegers) {
  struct Case {
    std::optional<std::string> text;
    int want;
  };
  // Signs are accepted, but spaces, fractions and other characters are not. 2147483648 is one
  // above the largest 32-bit int and gives 0 instead of wrapping round. An absent text gives 0 as
  // well, so callers cannot tell it from an unreadable one.
  const Case cases[] = {{"2", 2},   {"-1", -1},  {"+7", 7},         {"abc", 0},        {"", 0},
                        {" 2", 0},  {"2.0", 0},  {"2 ", 0},         {"2147483648", 0}, {std::nullopt, 0},
                        {"3", 3}};
  for (const Case& c : cases) EXPECT_EQ(schema_version_from_text(c.text), c.want) << c.text.value_or("(null)");
}

}  // namespace
}  // namespace tavrix::database::testing

namespace tavrix::database::testing {
namespace {

TEST_F(DatabaseTest, MissingVectorExtensionFailsTheOpenNamingTheFile) {
  const std::filesystem::path saved = vec0_file();
  const std::string missing = (home_.root() / "nowhere" / "vec0.so").string();
  set_vec0_file(missing);
  auto pool = init_database();
  // Restored before the first ASSERT, which would leave the test at once and let the missing path
  // reach later opens in this process.
  set_vec0_file(saved);
  ASSERT_FALSE(pool.ok());
  EXPECT_EQ(pool.error(), "The vector-search extension was not found: " + missing);
  // The extension has to be looked for before the database file is created, or a failed open would
  // leave a new file behind.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace tavrix::database::testing
