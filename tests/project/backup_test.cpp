/*
 * Exercises the backup_project command end to end: a project folder goes in, a scripted save
 * dialog names the target, and the ZIP that results is read back entry by entry. The reply, the
 * request the dialog received, the archive layout, the metadata entry and the last progress event
 * are the observable results. dialog_->answer has to be set before the command is called, because
 * the dialog hands back whatever it holds at that moment.
 */
#include <regex>

#include "backup_fixture.h"
#include "project/backup.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

// The command runs while a second SQLite connection still has the row only in its -wal file, so
// copying scada.db byte for byte would give a package without it.
TEST_F(BackupTest, FullBackupHoldsFilesThenDatabaseSnapshotThenMeta) {
  const fs::path plant = make_plant();
  // Committed but not yet checkpointed: only a consistent snapshot carries the row.
  sqlite3* live = make_live_database(data_root() / "Plant/scada.db", "kept in wal");
  // The package gets a folder of its own because the test later counts that folder's contents to
  // detect leftover temporary files.
  dialog_->answer = home_.root() / "out" / "Plant_FullBackup.zip";
  fs::create_directories(home_.root() / "out");

  const json reply = call("backup_project", {{"projectPath", plant.string()}, {"projectName", "Plant"},
                                             {"includeDb", true}});
  // Closed only after the backup: closing the last connection checkpoints the WAL into scada.db,
  // and then even a plain file copy would pass.
  sqlite3_close(live);

  EXPECT_EQ(reply, (json{{"success", true}, {"filePath", dialog_->answer->string()}}));
  ASSERT_EQ(dialog_->asked.size(), 1u);
  EXPECT_EQ(dialog_->asked[0].title, kBackupTitle);
  EXPECT_EQ(dialog_->asked[0].proposed_name, "Plant_FullBackup.zip");
  EXPECT_EQ(dialog_->asked[0].filter_name, "ZIP Archives");
  EXPECT_EQ(dialog_->asked[0].extensions, std::vector<std::string>{"zip"});

  const fs::path package = *dialog_->answer;
  const std::vector<std::string> names = zip_names(package);
  ASSERT_EQ(names.size(), 6u);
  // The four project files are compared as a set, so their order among themselves is left open.
  // Only the places of the database and the metadata, fifth and sixth, are fixed.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 4),
            (std::set<std::string>{"Plant/Plant.proj", "Plant/pages.spg", "Plant/도면/1층/보일러실.svg",
                                   "Plant/empty.txt"}));
  EXPECT_EQ(names[4], "Plant/db/scada.db");
  EXPECT_EQ(names[5], "Plant/_backup_meta.json");
  EXPECT_EQ(zip_entry_text(package, "Plant/도면/1층/보일러실.svg"), "<svg>보일러</svg>");
  EXPECT_EQ(zip_entry_text(package, "Plant/empty.txt"), "");

  const std::string meta_text = *zip_entry_text(package, "Plant/_backup_meta.json");
  const json meta = json::parse(meta_text);
  EXPECT_EQ(meta["appVersion"], "1.2.235");
  EXPECT_EQ(meta["projectName"], "Plant");
  EXPECT_EQ(meta["includesDb"], true);
  EXPECT_TRUE(std::regex_match(meta["backupDate"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
  // Seventeen characters cover the brace, the newline, two spaces, the twelve of the quoted key
  // and the colon. A writer that sorted its keys would begin with appVersion and fail here.
  EXPECT_EQ(meta_text.substr(0, 17), "{\n  \"backupDate\":");  // two-space indent, table order

  // The database entry opens on its own, without any -wal, and holds the row.
  const fs::path extracted = home_.root() / "snapshot.db";
  write_text(extracted, *zip_entry_text(package, "Plant/db/scada.db"));
  EXPECT_EQ(query_value(extracted), "kept in wal");

  // The package passes the zip tool's own test, and no snapshot file is left beside it.
  EXPECT_EQ(run("unzip -tqq " + quoted(package) + " >/dev/null"), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(package.parent_path()), fs::directory_iterator()), 1);

  const auto events = sink_->events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<std::string, std::string>{kBackupProgressEvent, "100"}));
}

TEST_F(BackupTest, BackupWithoutDatabaseLeavesItOut) {
  const fs::path plant = make_plant();
  // A database does exist here, so its absence from the package can only come from includeDb being
  // false.
  sqlite3_close(make_live_database(data_root() / "Plant/scada.db", "x"));
  dialog_->answer = home_.root() / "Plant_Backup.zip";

  const json reply = call("backup_project", {{"projectPath", plant.string()}, {"projectName", "Plant"},
                                             {"includeDb", false}});
  EXPECT_EQ(reply["success"], true);
  EXPECT_EQ(dialog_->asked.at(0).proposed_name, "Plant_Backup.zip");
  const auto names = zip_names(*dialog_->answer);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Plant/db/scada.db"), 0);
  EXPECT_EQ(json::parse(*zip_entry_text(*dialog_->answer, "Plant/_backup_meta.json"))["includesDb"], false);
}

// includesDb records what was asked for, not what was found. With no scada.db the package holds
// the four files and the metadata, five entries. They sit under "Plant", the folder's name,
// although projectName is "P".
TEST_F(BackupTest, FullBackupOfAProjectWithoutDatabaseStillSaysIncludesDb) {
  const fs::path plant = make_plant();
  dialog_->answer = home_.root() / "a.zip";
  EXPECT_EQ(call("backup_project", {{"projectPath", plant.string()}, {"projectName", "P"}, {"includeDb", true}})["success"],
            true);
  const auto names = zip_names(*dialog_->answer);
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(json::parse(*zip_entry_text(*dialog_->answer, "Plant/_backup_meta.json"))["includesDb"], true);
}

TEST_F(BackupTest, MissingFolderCancelAndUnwritablePlaceAreReported) {
  const fs::path plant = make_plant();
  EXPECT_EQ(call("backup_project", {{"projectPath", (root() / "Nope").string()}, {"projectName", "N"},
                                    {"includeDb", false}}),
            (json{{"success", false}, {"error", kProjectMissingText}}));
  // The folder is checked before the dialog opens, so a missing project never asks for a target.
  EXPECT_TRUE(dialog_->asked.empty());

  // An empty answer is how the scripted dialog plays a cancel. The reply then carries canceled and
  // no error text.
  dialog_->answer.reset();
  EXPECT_EQ(call("backup_project", {{"projectPath", plant.string()}, {"projectName", "P"}, {"includeDb", false}}),
            (json{{"success", false}, {"canceled", true}}));

  // The parent folder does not exist, so the archive cannot be created. The wording of the error
  // is left open; it only has to be there.
  dialog_->answer = home_.root() / "no such folder" / "x.zip";
  const json failed = call("backup_project", {{"projectPath", plant.string()}, {"projectName", "P"},
                                              {"includeDb", false}});
  EXPECT_EQ(failed["success"], false);
  EXPECT_FALSE(failed["error"].get<std::string>().empty());
}

TEST_F(BackupTest, IncludeDbIsRequired) {
  // A missing argument fails the call itself instead of giving a JSON reply with success false, so
  // the test looks at the raw result.
  auto reply = registry_.call("backup_project", {{"projectPath", "/x"}, {"projectName", "P"}}).get();
  EXPECT_FALSE(reply.ok());
}

}  // namespace
}  // namespace tavrix::project::testing
