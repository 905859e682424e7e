/*
 * Checks import_project against packages from three sources: the backup command itself, the zip
 * tool, and archives built by hand to hold unusual names, sizes or compression. A typical test
 * builds a package, imports it and then compares the project folder and the database folder with
 * what should be there. Failed imports must leave no trace beyond what the test allows, and
 * entries pointing outside the project must not be written. The last test skips the command and
 * checks the mapping from entry name to target path alone.
 */
#include "backup_fixture.h"
#include "project/backup.h"
#include "project/import.h"
#include "project/import_entry_reader.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

// Adds a ready-made backup and short forms for calling the import. original_ is filled only by
// backed_up_plant(), so a test that compares with it has to call that first.
class ImportTest : public BackupTest {
 protected:
  // A full backup of "Plant" with its database, then the project and its database removed.
  fs::path backed_up_plant() {
    const fs::path plant = make_plant();
    sqlite3_close(make_live_database(data_root() / "Plant/scada.db", "행 하나"));
    // The contents are recorded before the folder is removed further down; they are what a
    // restored project is compared with.
    original_ = tree_of(plant);
    dialog_->answer = home_.root() / "Plant_FullBackup.zip";
    EXPECT_EQ(call("backup_project", {{"projectPath", plant.string()}, {"projectName", "Plant"},
                                      {"includeDb", true}})["success"],
              true);
    // Both folders go, so a later import finds neither an old project nor an old database, and
    // whatever appears afterwards came from the package.
    fs::remove_all(plant);
    fs::remove_all(data_root() / "Plant");
    return *dialog_->answer;
  }
  json import(const fs::path& package, bool overwrite = false) {
    return call("import_project", {{"filePath", package.string()}, {"overwrite", overwrite}});
  }
  // What import_project answers with the fixture's folders and a given limit.
  Result<ImportOutcome> import_with(const fs::path& package, const ImportLimits& limits) {
    // Calls the import function directly because the command's arguments have no place for limits.
    // Overwrite is false, so the target project must not exist yet.
    return import_project(*open_dialog_, ImportRequest{package.string(), false}, ProjectFolders::current(), *sink_,
                          limits);
  }
  json error_of(const std::string& text) { return json{{"success", false}, {"error", text}}; }

  std::map<std::string, std::string> original_;
};

// The package keeps the database under "Plant/db", but the import puts it in the data folder.
// Neither that folder nor the metadata entry may turn up among the project's files, which also
// keeps them out of the next backup.
TEST_F(ImportTest, RoundTripRestoresFilesAndAWorkingDatabase) {
  const fs::path package = backed_up_plant();
  EXPECT_EQ(import(package), (json{{"success", true}, {"projectName", "Plant"},
                                   {"projectPath", (root() / "Plant").string()}}));
  EXPECT_EQ(tree_of(root() / "Plant"), original_);
  EXPECT_EQ(query_value(data_root() / "Plant/scada.db"), "행 하나");
  EXPECT_FALSE(fs::exists(root() / "Plant/db"));
  EXPECT_FALSE(fs::exists(root() / "Plant/_backup_meta.json"));
  EXPECT_EQ(sink_->events().back(), (std::pair<std::string, std::string>{kImportProgressEvent, "100"}));
}

TEST_F(ImportTest, AnExistingProjectIsReplacedOnlyWhenAskedTo) {
  const fs::path package = backed_up_plant();
  ASSERT_EQ(import(package)["success"], true);
  write_text(root() / "Plant/pages.spg", "edited");
  write_text(root() / "Plant/mine.txt", "not in the package");

  // Without overwrite the answer is exists, not an error, and it repeats the package path so that
  // the same import can be asked for again. The edited file must be untouched at this point.
  EXPECT_EQ(import(package), (json{{"success", false}, {"exists", true}, {"projectName", "Plant"},
                                   {"filePath", package.string()}}));
  EXPECT_EQ(file_text(root() / "Plant/pages.spg"), "edited");

  // A stale -wal of the replaced database must not be replayed into the imported one.
  sqlite3* stale = nullptr;
  ASSERT_EQ(sqlite3_open((data_root() / "Plant/scada.db").c_str(), &stale), SQLITE_OK);
  // The journal mode is stored in the database file, so this connection writes to a WAL too. With
  // automatic checkpoints off, the update stays in the -wal file, and the assertion below makes
  // sure that file is really there.
  ASSERT_EQ(sqlite3_exec(stale, "PRAGMA wal_autocheckpoint=0; UPDATE t SET v='stale'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(fs::exists(data_root() / "Plant/scada.db-wal"));
  // Runs while the old connection is still open, so the -wal file belongs to a database in use
  // when the import replaces it.
  ASSERT_EQ(import(package, true)["success"], true);
  EXPECT_EQ(query_value(data_root() / "Plant/scada.db"), "행 하나");
  // Closing can make SQLite checkpoint the old WAL. The same query is therefore repeated
  // afterwards, to show that "stale" did not reach the imported database this way either.
  sqlite3_close(stale);
  EXPECT_EQ(file_text(root() / "Plant/pages.spg"), original_["pages.spg"]);
  // Overwriting replaces the files that the package holds and leaves others alone; the project
  // folder is not emptied first.
  EXPECT_EQ(file_text(root() / "Plant/mine.txt"), "not in the package");
  EXPECT_EQ(query_value(data_root() / "Plant/scada.db"), "행 하나");
}

TEST_F(ImportTest, ThePackageIsAskedForWhenNoPathIsGiven) {
  const fs::path package = backed_up_plant();
  // A null path opens the dialog, and so does a missing one in the second call. The dialog has no
  // answer yet, so this first call counts as canceled.
  EXPECT_EQ(call("import_project", {{"filePath", nullptr}, {"overwrite", false}}),
            (json{{"success", false}, {"canceled", true}}));
  ASSERT_EQ(open_dialog_->asked.size(), 1u);
  EXPECT_EQ(open_dialog_->asked[0].title, "프로젝트 백업 파일 가져오기");
  EXPECT_EQ(open_dialog_->asked[0].extensions, std::vector<std::string>{"zip"});

  open_dialog_->answer = package;
  EXPECT_EQ(call("import_project", {{"overwrite", false}})["projectName"], "Plant");
}

TEST_F(ImportTest, PackagesOfTheZipToolImportByTheirFirstFolder) {
  // Made by the zip tool from a folder "Site": no metadata entry.
  write_text(home_.root() / "src/Site/pages.spg", "site pages");
  write_text(home_.root() / "src/Site/sub/a.txt", "a");
  write_text(home_.root() / "src/top/pages.spg", "top");
  const fs::path site = home_.root() / "site.zip";
  const fs::path flat = home_.root() / "flat.zip";
  // The tool stores names relative to the current directory, so the cd decides the layout: here
  // they start with "Site/", while the second package has pages.spg at the top with no folder to
  // name a project after.
  ASSERT_EQ(run("cd " + quoted(home_.root() / "src") + " && zip -qr " + quoted(site) + " Site"), 0);
  ASSERT_EQ(run("cd " + quoted(home_.root() / "src/top") + " && zip -q " + quoted(flat) + " pages.spg"), 0);

  EXPECT_EQ(import(site)["projectPath"], (root() / "Site").string());
  EXPECT_EQ(tree_of(root() / "Site"), (std::map<std::string, std::string>{{"pages.spg", "site pages"},
                                                                          {"sub/a.txt", "a"}}));
  EXPECT_EQ(import(flat), error_of(kNoRootText));
}

TEST_F(ImportTest, RefusedPackagesWriteNothing) {
  const fs::path package = backed_up_plant();
  const fs::path truncated = home_.root() / "truncated.zip";
  const std::string bytes = file_text(package);
  // A ZIP keeps its directory at the end, so the first half of the file has lost it and cannot be
  // opened as an archive.
  write_text(truncated, bytes.substr(0, bytes.size() / 2));
  const fs::path text = home_.root() / "text.zip";
  write_text(text, "this is not a zip archive at all, just some text");
  const fs::path empty = home_.root() / "empty.zip";
  // Four signature bytes and eighteen zero bytes make a 22-byte end record with no entries. That
  // is a valid empty archive, so it must fail for having no root folder and not for being invalid.
  write_text(empty, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  const fs::path meta_escape = home_.root() / "meta_escape.zip";
  // The folder that holds the metadata entry names the project. It has to be exactly one plain
  // component, so "../evil", the top level and "a/b" are all refused.
  write_zip(meta_escape, {{"../evil/_backup_meta.json", "{}"}, {"../evil/x.txt", "x"}});
  const fs::path meta_top = home_.root() / "meta_top.zip";
  write_zip(meta_top, {{"_backup_meta.json", "{}"}, {"x.txt", "x"}});
  const fs::path meta_nested = home_.root() / "meta_nested.zip";
  write_zip(meta_nested, {{"a/b/_backup_meta.json", "{}"}, {"a/b/x.txt", "x"}});

  struct Case {
    fs::path package;
    std::string error_prefix;
  };
  const Case cases[] = {
      {home_.root() / "missing.zip", kZipMissingText},
      {truncated, kZipInvalidText},
      {text, kZipInvalidText},
      {empty, kNoRootText},
      {meta_escape, kBadRootText},
      {meta_top, kBadRootText},
      {meta_nested, kBadRootText},
  };
  for (const Case& c : cases) {
    const json reply = import(c.package);
    EXPECT_EQ(reply["success"], false) << c.package;
    // Only the start is compared, which leaves room for details after the fixed text.
    EXPECT_TRUE(reply["error"].get<std::string>().starts_with(c.error_prefix)) << c.package << ": " << reply;
  }
  EXPECT_TRUE(fs::is_empty(root()));  // the backed-up project was removed; nothing came back
  EXPECT_FALSE(fs::exists(home_.documents() / "Tavrix/evil"));
  EXPECT_FALSE(fs::exists(home_.documents() / "evil"));
}

// Unacceptable entries are skipped one by one and the import still succeeds. Of the eleven
// entries, the metadata sets the root and only two files are written.
TEST_F(ImportTest, NoEntryIsWrittenOutsideTheProjectFolder) {
  const fs::path outside = home_.root() / "outside";
  fs::create_directories(outside);
  const fs::path package = home_.root() / "hostile.zip";
  // "Plantation/p.txt" merely begins with the same letters as the root. It is not below "Plant/",
  // so it keeps its full name and lands in Plant/Plantation; comparing without the slash would cut
  // the name in the wrong place.
  write_zip(package, {
                         {"Plant/_backup_meta.json", "{}"},
                         {"Plant/ok.txt", "ok"},
                         {"../x", "1"},
                         {"Plant/../../x", "2"},
                         {"Plant/sub/../../../../y", "3"},
                         {"Plant\\..\\..\\z", "4"},
                         {(outside / "abs").string(), "5"},
                         {"Plant/./dot", "6"},
                         {"Plant/link/through", "7"},
                         {"Plant/db/other.db", "8"},
                         {"Plantation/p.txt", "9"},
                     });
  // A folder of the existing project that is a link to elsewhere is not written through.
  fs::create_directories(root() / "Plant");
  fs::create_directory_symlink(outside, root() / "Plant/link");

  // Overwrite is needed because the Plant folder was created above to hold the link.
  EXPECT_EQ(import(package, true)["success"], true);
  EXPECT_EQ(tree_of(root()), (std::map<std::string, std::string>{{"Plant/ok.txt", "ok"},
                                                                 {"Plant/Plantation/p.txt", "9"}}));
  // Checked separately because tree_of does not descend into linked folders, so a file written
  // through the link would not show up in the comparison above.
  EXPECT_TRUE(fs::is_empty(outside));
  for (const char* name : {"x", "y", "z"}) {
    EXPECT_FALSE(fs::exists(home_.documents() / name)) << name;
    EXPECT_FALSE(fs::exists(home_.documents() / "Tavrix" / name)) << name;
    EXPECT_FALSE(fs::exists(home_.root() / name)) << name;
  }
}

TEST_F(ImportTest, TheOpenProjectsDatabaseIsNeverReplaced) {
  // The fixture's pool serves default_project.
  const fs::path package = home_.root() / "default.zip";
  // pages.spg comes before the database entry, so the missing project folder below shows that the
  // refusal came before any file was written.
  write_zip(package, {{"default_project/pages.spg", "p"}, {"default_project/db/scada.db", "not a database"}});
  EXPECT_EQ(import(package), error_of(kOpenDatabaseText));
  EXPECT_FALSE(fs::exists(root() / "default_project"));
  EXPECT_EQ(pool_path(), core::project_database_path(core::kDefaultProject).string());
  // The pool still answers queries, so the bytes "not a database" never took the place of the open
  // file.
  EXPECT_TRUE(pool_.read_pool()->query("SELECT count(*) FROM tags").ok());
}

// The entries hold 600 + 600 + 1 = 1201 bytes. Three entries exceed a limit of 2, and 1201 bytes
// exceed 1000, while limits of exactly 3 and 1201 pass, so both bounds are inclusive. The refused
// attempts must leave no folder, or the last import, which does not overwrite, would find an
// existing project.
TEST_F(ImportTest, EntryCountAndTotalSizeAreBounded) {
  const fs::path package = home_.root() / "many.zip";
  write_zip(package, {{"P/a", std::string(600, 'a')}, {"P/b", std::string(600, 'b')}, {"P/c", "c"}});
  auto many = import_with(package, ImportLimits{2, 1 << 20});
  ASSERT_FALSE(many.ok());
  EXPECT_TRUE(many.error().starts_with(kTooManyEntriesText));
  auto large = import_with(package, ImportLimits{10, 1000});
  ASSERT_FALSE(large.ok());
  EXPECT_TRUE(large.error().starts_with(kTooLargeText));
  EXPECT_FALSE(fs::exists(root() / "P"));
  EXPECT_TRUE(import_with(package, ImportLimits{3, 1201}).ok());
}

// Compressed by the Debian zstd and xz tools; the package around them is written by hand.
std::string compressed_by(const std::string& tool, const fs::path& folder, const std::string& content) {
  // Each call reuses the same two file names, so the result is read into memory before the next
  // call overwrites it.
  const fs::path plain = folder / "plain.bin";
  const fs::path packed = folder / "packed.bin";
  write_text(plain, content);
  EXPECT_EQ(run(tool + " -q -c " + quoted(plain) + " > " + quoted(packed)), 0) << tool;
  return file_text(packed);
}

TEST_F(ImportTest, ZstdAndXzEntriesAreDecodedAndChecked) {
  std::string big;
  // Each line is the three-byte character, a space, the number and a newline, 388,890 bytes in
  // total.
  for (int i = 0; i < 40000; ++i) big += "줄 " + std::to_string(i) + "\n";  // several decoder buffers
  const std::string small = "작은 파일";
  const std::string zstd_big = compressed_by("zstd", home_.root(), big);
  const std::string xz_big = compressed_by("xz", home_.root(), big);
  const std::string zstd_small = compressed_by("zstd", home_.root(), small);
  const std::string xz_small = compressed_by("xz", home_.root(), small);

  const fs::path good = home_.root() / "good.zip";
  write_raw_zip(good, {raw_entry("Z/big.zst.txt", kZipMethodZstd, zstd_big, big),
                       raw_entry("Z/big.xz.txt", kZipMethodXz, xz_big, big),
                       raw_entry("Z/작은.txt", kZipMethodXz, xz_small, small),
                       raw_entry("Z/stored.txt", 0, "plain", "plain"),
                       raw_entry("Z/empty.txt", 0, "", "")});
  // The unzip tool reads the layout, though it cannot decode these methods itself.
  EXPECT_EQ(run("unzip -Z1 " + quoted(good) + " >/dev/null"), 0);
  ASSERT_EQ(import(good)["success"], true);
  EXPECT_EQ(tree_of(root() / "Z"), (std::map<std::string, std::string>{{"big.zst.txt", big},
                                                                        {"big.xz.txt", big},
                                                                        {"작은.txt", small},
                                                                        {"stored.txt", "plain"},
                                                                        {"empty.txt", ""}}));

  RawEntry bad_crc = raw_entry("B/f.txt", kZipMethodZstd, zstd_small, small);
  // Flipping one bit is enough to make the stored checksum differ from that of the correctly
  // decoded content.
  bad_crc.crc ^= 1;
  RawEntry longer = raw_entry("B/f.txt", kZipMethodXz, xz_big, big);
  longer.size = 10;  // a header that understates what the data unpacks to
  RawEntry shorter = raw_entry("B/f.txt", kZipMethodZstd, zstd_small, small);
  // The data now ends one byte before the size in the header is reached; the checksum is still
  // right, so only the length check can catch it.
  shorter.size += 1;
  // Half of a compressed stream starts out valid and then stops, unlike the garbage case, which is
  // wrong from its first bytes. Both must be reported as corrupt.
  const std::string cut_zstd = zstd_big.substr(0, zstd_big.size() / 2);
  const std::string cut_xz = xz_big.substr(0, xz_big.size() / 2);
  struct Case {
    const char* what;
    RawEntry entry;
    std::string error;
  };
  const Case cases[] = {
      {"zstd crc", bad_crc, kEntryCrcText},
      {"xz longer than said", longer, kEntryTooLongText},
      {"zstd shorter than said", shorter, kEntryTooShortText},
      {"zstd cut", raw_entry("B/f.txt", kZipMethodZstd, cut_zstd, big), kEntryCorruptText},
      {"xz cut", raw_entry("B/f.txt", kZipMethodXz, cut_xz, big), kEntryCorruptText},
      {"xz garbage", raw_entry("B/f.txt", kZipMethodXz, "not xz data", small), kEntryCorruptText},
  };
  for (const Case& c : cases) {
    const fs::path package = home_.root() / "bad.zip";
    // A good entry comes first, so the failure happens in the middle of an import. Overwrite is on
    // so that a B folder left by an earlier case does not change the answer to exists.
    write_raw_zip(package, {raw_entry("B/ok.txt", 0, "ok", "ok"), c.entry});
    const json reply = import(package, true);
    EXPECT_EQ(reply["success"], false) << c.what;
    // The error is the general extraction text followed directly by the specific cause, so each
    // case proves that its own check fired.
    EXPECT_TRUE(reply["error"].get<std::string>().starts_with(kFileExtractFailedText + c.error))
        << c.what << ": " << reply;
    EXPECT_FALSE(fs::exists(root() / "B/f.txt")) << c.what;  // nothing half-written stays
  }
}

// Lists the mapping rules: a leading root folder is cut off, backslashes count as slashes, and a
// name below another folder is kept whole. No target is given for folder entries, the metadata,
// anything in the root's db folder, climbing or absolute names, or an empty component as in
// "Plant//x".
TEST_F(ImportTest, EntryTargetsFollowTheRoot) {
  struct Case {
    const char* name;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      {"Plant/a/b.txt", "a/b.txt"},     {"Plant\\a\\b.txt", "a/b.txt"}, {"Other/x", "Other/x"},
      {"Plant/", std::nullopt},         {"Plant/sub/", std::nullopt},   {"Plant/db/scada.db", std::nullopt},
      {"Plant/db/x", std::nullopt},     {"Plant/_backup_meta.json", std::nullopt},
      {"../x", std::nullopt},           {"Plant/../../x", std::nullopt}, {"/abs", std::nullopt},
      {"Plant//x", std::nullopt},       {"Plantation/x", "Plantation/x"},
  };
  for (const Case& c : cases) {
    const auto target = project_entry_target(c.name, "Plant");
    // The path is turned into text so that a missing target and a present one can be compared with
    // the table in one expression.
    EXPECT_EQ(target ? std::optional<std::string>(target->string()) : std::nullopt, c.target) << c.name;
  }
}

}  // namespace
}  // namespace tavrix::project::testing
