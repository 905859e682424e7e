/*
 * Checks the file integrity report against real files in temporary folders. The first test pins
 * the fingerprint of single files; the others build the whole report, first from a fixture that
 * opens a project database, then through the IPC command on a database damaged on purpose. The
 * global database path must be set before a pool is opened, because the report ties SQLite's quick
 * check to whichever database is open then. That verdict lands on the default database's entry or,
 * for another project, on an extra entry.
 */
#include "shell/file_integrity.h"

#include <gtest/gtest.h>

#include "core/db_path.h"
#include "core/places.h"
#include "core/siphash.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "ipc/registry.h"
#include "signing_fixture.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::write_text;

TEST(FileFingerprint, KnownAnswersAndThePiecewiseReadOfALargeFile) {
  tavrix::testing::TempDir dir;
  std::string large(300000, '\0');
  // The bytes step by 13 modulo 256 (1, 14, 27 and so on), so neighbours differ and a piece
  // dropped or read twice would change the digest.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 13 + 1);
  struct Case {
    const char* name;
    std::string content;
    std::string hash;
  };
  const Case cases[] = {
      {"empty", "", "bd60acb658c79e45"},  // the 8 zero bytes of the length alone
      {"abc", "abc", "4aa3e4b34416e6c9"},
      {"several read pieces", large, core::file_digest_hex(large)},
  };
  for (const auto& c : cases) {
    write_text(dir.path() / c.name, c.content);
    const auto r = file_fingerprint(dir.path() / c.name, c.name);
    EXPECT_TRUE(r.is_ok) << c.name;
    EXPECT_EQ(r.hash, c.hash) << c.name;
    EXPECT_EQ(r.size, c.content.size()) << c.name;
  }
  // A missing file still yields an entry: the word MISSING stands where the hash would be, and the
  // JSON has no quick_check key.
  const auto missing = file_fingerprint(dir.path() / "absent", "absent");
  EXPECT_EQ(to_json(missing).dump(), R"({"file_name":"absent","is_ok":false,"hash":"MISSING","size":0})");
  fs::create_directories(dir.path() / "folder");
  // The path exists but is a folder, so existence alone must not make an entry ok.
  const auto unreadable = file_fingerprint(dir.path() / "folder", "folder");
  EXPECT_FALSE(unreadable.is_ok);
}

struct IntegrityFixture {
  tavrix::testing::TempHome home;
  // Declared after home, so the temporary home is in place before this path is worked out.
  fs::path default_db = core::project_database_path(core::kDefaultProject);
  std::optional<database::SwappableDbPool> pool;
  // The path has to be set first: init_database takes no argument and opens the database that was
  // set last.
  void open(const fs::path& database) {
    core::db_path_set(database.string());
    auto opened = database::init_database();
    if (!opened) throw std::runtime_error(opened.error());
    pool.emplace(*opened);
  }
};

TEST(FileIntegrity, ListsTheDefaultDatabaseAndConfigWithTheOpenDatabasesQuickCheck) {
  IntegrityFixture f;
  // Nothing there yet, no pool: one MISSING entry.
  auto results = check_file_integrity(f.home.app_data(), nullptr);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(to_json(results[0]).dump(), R"({"file_name":"scada.db","is_ok":false,"hash":"MISSING","size":0})");

  // The default project open: its entry carries SQLite's verdict; config.json follows when present.
  f.open(f.default_db);
  write_text(f.home.app_data() / "config.json", "{}");
  results = check_file_integrity(f.home.app_data(), &*f.pool);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].file_name, "scada.db");
  EXPECT_TRUE(results[0].is_ok);
  EXPECT_EQ(results[0].quick_check, "ok");
  EXPECT_EQ(results[0].size, fs::file_size(f.default_db));
  EXPECT_EQ(results[1].file_name, "config.json");
  EXPECT_EQ(results[1].hash, core::file_digest_hex("{}"));
  EXPECT_EQ(results[1].quick_check, std::nullopt);

  // Another project open: the check of the open database comes as an entry of its own.
  f.pool.reset();
  // The default database stays on disk from the first open, so it is still listed, now without a
  // verdict of its own.
  f.open(core::project_database_path("Plant A"));
  results = check_file_integrity(f.home.app_data(), &*f.pool);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].quick_check, std::nullopt);
  EXPECT_EQ(results[2].file_name, "Plant A/scada.db");
  EXPECT_EQ(results[2].quick_check, "ok");
  EXPECT_TRUE(results[2].is_ok);
}

TEST(FileIntegrity, ADamagedOpenDatabaseIsNotOk) {
  IntegrityFixture f;
  f.open(f.default_db);
  ASSERT_TRUE((*f.pool).read_pool()->execute("CREATE TABLE filler (x TEXT)"));
  // 200 rows of 1000 characters make about 200 kB, so the table takes up most of the file and its
  // middle falls inside the table.
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE((*f.pool).read_pool()->execute("INSERT INTO filler VALUES (?)", {std::string(1000, 'a' + i % 26)}));
  f.pool.reset();
  // Scribble over pages in the middle of the file, where the table's b-tree lives.
  {
    // Opening with in and out together keeps the existing content; out alone would truncate the
    // file.
    std::fstream file(f.default_db, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(fs::file_size(f.default_db) / 2));
    const std::string junk(8192, '\x5a');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // Opens the file as it is, without running init_database over the damaged pages.
  auto reopened = database::Pool::create(f.default_db.string());
  ASSERT_TRUE(reopened) << reopened.error();
  f.pool.emplace(*reopened);
  ipc::Registry registry;
  register_integrity_commands(registry, *f.pool);
  const auto reply = registry.call("check_file_integrity").get();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ((*reply)[0]["file_name"], "scada.db");
  EXPECT_EQ((*reply)[0]["is_ok"], false) << reply->dump();
  EXPECT_NE((*reply)[0]["quick_check"], "ok");
}

}  // namespace
}  // namespace tavrix::shell
