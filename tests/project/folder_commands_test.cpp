/*
 * Checks the commands that list, create, delete, rename and open project folders and that read and
 * write their files, plus move_tree, which is called directly. Most tests lay out real folders
 * under root() and data_root(), call a command by name, then compare both the JSON reply and what
 * is left on disk. Refusals are checked twice in this way, since a correct error text proves
 * little if something was moved or deleted first. The rename tests also follow the database
 * folder, which lives apart from the project folder under the same name.
 */
#include "project/folder_commands.h"

#include <dirent.h>

#include <chrono>
#include <map>
#include <random>

#include "project/file_tree.h"
#include "project/project_switch.h"
#include "project_fixture.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using FolderTest = ProjectTest;

// The descriptor the file system lists last in `folder`, as the listing meets them.
std::string last_listed_descriptor(const fs::path& folder) {
  std::string last;
  // Directory order is up to the file system and is not sorted, so the expected descriptor has to
  // be found by reading the folder the same way. The folder must already exist.
  DIR* dir = ::opendir(folder.c_str());
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // The length check leaves out a file called just ".proj", which has no name before the
    // extension.
    if (name.size() > 5 && name.ends_with(".proj")) last = name;
  }
  ::closedir(dir);
  return last;
}

// Each folder covers one source of the displayed name. A has a usable descriptor. B has none, X
// has one whose extension is in upper case, D has a name that is not a string, E is not JSON and F
// is nested 200 levels deep; these five fall back to the folder name. The plain file and the
// symbolic link must not be listed at all.
TEST_F(FolderTest, ListsTheFoldersOfTheRootWithTheirDescriptorNames) {
  write_text(root() / "A/A.proj", R"({"name": "Plant A", "pages": []})");
  fs::create_directories(root() / "B");
  write_text(root() / "notes.txt", "a plain file");
  write_text(root() / "C/old.proj", R"({"name": "Old name"})");
  write_text(root() / "C/zzz.proj", R"({"name": "Zzz name"})");
  write_text(root() / "X/X.PROJ", R"({"name": "upper case"})");
  write_text(root() / "D/D.proj", R"({"name": 5})");
  write_text(root() / "E/E.proj", "not json");
  write_text(root() / "F/F.proj", std::string(200, '[') + std::string(200, ']'));  // too deep
  tavrix::testing::TempDir elsewhere;
  fs::create_directory_symlink(elsewhere.path(), root() / "Link");

  const json list = call("get_projects_list");
  // Keyed by id because the order of the list is not part of what is checked.
  std::map<std::string, json> by_id;
  for (const auto& entry : list) by_id[entry["id"]] = entry;
  // With two descriptors in one folder, the one listed last gives the name. Which one that is
  // depends on the file system, so the expectation is worked out at run time.
  const std::string c_name = last_listed_descriptor(root() / "C") == "zzz.proj" ? "Zzz name" : "Old name";
  const std::map<std::string, std::string> want = {{"local_A", "Plant A"}, {"local_B", "B"}, {"local_C", c_name},
                                                   {"local_X", "X"},       {"local_D", "D"}, {"local_E", "E"},
                                                   {"local_F", "F"}};
  ASSERT_EQ(by_id.size(), want.size()) << list.dump();
  const double now_ms = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  for (const auto& [id, name] : want) {
    const json& entry = by_id[id];
    EXPECT_EQ(entry["name"], name) << id;
    // Six characters are the length of "local_", so "local_A" gives back the folder name "A".
    EXPECT_EQ(entry["path"], (root() / id.substr(6)).string()) << id;
    const double created = entry["createdAt"];
    // Zero is accepted in place of a time. Any other value must lie between ten minutes ago and
    // one second from now, in milliseconds; a value in seconds would fall far below that window.
    EXPECT_TRUE(created == 0 || (created > now_ms - 600000 && created <= now_ms + 1000)) << id << " " << created;
    // The cast to an integer drops any fraction, so 1500.25 would come back as 1500 and no longer
    // be equal.
    EXPECT_EQ(created, static_cast<double>(static_cast<std::int64_t>(created))) << "whole milliseconds";
  }
}

TEST_F(FolderTest, CreateTakesOnlyAPlainFolderName) {
  EXPECT_EQ(call("create_project_folder", {{"projectName", ""}}),
            (json{{"success", false}, {"error", kNoProjectNameText}}));
  // Covers the special names, climbing, nesting, an absolute path and control characters. All of
  // them get the same answer, while the empty name above has a text of its own.
  for (const char* name : {"..", ".", "../evil", "a/b", "/tmp/abs", "line\nbreak", "bell\x07", "tab\tname"}) {
    EXPECT_EQ(call("create_project_folder", {{"projectName", name}}),
              (json{{"success", false}, {"error", kInvalidProjectNameText}}))
        << name;
  }
  // This is where "../evil" would have landed had it been joined to the root unchecked.
  EXPECT_FALSE(fs::exists(root().parent_path() / "evil"));
  const json made = {{"success", true}, {"path", (root() / "새 현장").string()}};
  EXPECT_EQ(call("create_project_folder", {{"projectName", "새 현장"}}), made);
  EXPECT_TRUE(fs::is_directory(root() / "새 현장"));
  EXPECT_EQ(call("create_project_folder", {{"projectName", "새 현장"}}), made) << "an existing folder is fine";
}

// Deleting removes a direct child folder of the root and nothing else. The tests for refusal come
// first, while B, A and the link target are all in place to show any damage.
TEST_F(FolderTest, DeleteActsOnlyOnProjectFoldersInTheRoot) {
  write_text(root() / "B/pages.spg", "[]");
  write_text(root() / "A/sub/x.txt", "x");
  tavrix::testing::TempDir elsewhere;
  write_text(elsewhere.path() / "keep.txt", "keep");
  fs::create_directory_symlink(elsewhere.path(), root() / "Link");
  fs::create_directories(data_root() / "B");  // its database stays behind

  // The two errors are kept apart: "missing" is for a path where nothing exists, and the empty
  // path counts as that too; "refused" is for something that exists but is not a project folder.
  const json missing = {{"success", false}, {"error", kDirectoryMissingText}};
  const json refused = {{"success", false}, {"error", kNotAProjectFolderText}};
  EXPECT_EQ(call("delete_project_folder", {{"projectPath", (root() / "Nope").string()}}), missing);
  EXPECT_EQ(call("delete_project_folder", {{"projectPath", ""}}), missing);
  // None of these is a real folder directly inside the root: they lie outside it, are the root
  // itself, are nested too deep, climb out or are a link. Following the link would delete keep.txt
  // in a folder that belongs to somebody else.
  for (const fs::path& path : {elsewhere.path(), root(), root() / "A/sub", root() / "Link", root() / "..",
                               home_.documents()}) {
    EXPECT_EQ(call("delete_project_folder", {{"projectPath", path.string()}}), refused) << path;
  }
  EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.txt"));
  EXPECT_TRUE(fs::exists(root() / "A/sub/x.txt"));

  // The path is resolved before it is judged: ".." followed by "projects" leads back into the root
  // and the trailing slash is dropped, so this is B and may be deleted.
  EXPECT_EQ(call("delete_project_folder", {{"projectPath", (root() / "../projects/B/").string()}}),
            (json{{"success", true}}));
  EXPECT_FALSE(fs::exists(root() / "B"));
  EXPECT_TRUE(fs::exists(data_root() / "B"));
}

// The cases share one set of folders and run in order, so each relies on the earlier ones having
// left A and B alone. The checks after the loop confirm that for A and for the outside folder.
TEST_F(FolderTest, RenameRefusesWhatItCannotDoCleanly) {
  write_text(root() / "A/A.proj", R"({"name": "A"})");
  fs::create_directories(root() / "B");
  tavrix::testing::TempDir elsewhere;
  fs::create_directories(elsewhere.path() / "Outside");
  struct Case { const char* what; json args; json want; };
  const auto message = [](const char* text) { return json{{"success", false}, {"message", text}}; };
  // An unchanged or empty new name is a success that does nothing, and its reply has neither
  // newPath nor newId. In the last case oldPath decides which folder is meant, so a harmless
  // oldName does not get an outside folder moved.
  const Case cases[] = {
      {"same name", {{"oldName", "A"}, {"newName", "A"}}, {{"success", true}}},
      {"empty new name", {{"oldName", "A"}, {"newName", ""}}, {{"success", true}}},
      {"missing source", {{"oldName", "Nope"}, {"newName", "N"}}, message(kRenameSourceMissingText)},
      {"name taken", {{"oldName", "A"}, {"newName", "B"}}, message(kRenameTargetExistsText)},
      {"new name climbs", {{"oldName", "A"}, {"newName", "../A2"}}, message(kInvalidProjectNameText)},
      {"new name nests", {{"oldName", "A"}, {"newName", "B/A"}}, message(kInvalidProjectNameText)},
      {"old name climbs", {{"oldName", "../projects/A"}, {"newName", "A2"}}, message(kInvalidProjectNameText)},
      {"old path outside the root",
       {{"oldName", "Outside"}, {"newName", "In"}, {"oldPath", (elsewhere.path() / "Outside").string()}},
       message(kNotAProjectFolderText)},
  };
  for (const auto& c : cases) EXPECT_EQ(call("rename_project_folder", c.args), c.want) << c.what;
  EXPECT_TRUE(fs::exists(root() / "A/A.proj"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "Outside"));
  EXPECT_FALSE(fs::exists(root() / "In"));

  // Another database already has the new name: nothing moves.
  fs::create_directories(data_root() / "A");
  fs::create_directories(data_root() / "Taken");
  // No project folder is called "Taken", only a database folder is, so the refusal must come from
  // the database check. It has to happen before the project folder moves, or the two would end up
  // under different names.
  EXPECT_EQ(call("rename_project_folder", {{"oldName", "A"}, {"newName", "Taken"}}), message(kDatabaseNameTakenText));
  EXPECT_TRUE(fs::exists(root() / "A/A.proj"));
  EXPECT_FALSE(fs::exists(root() / "Taken"));
}

TEST_F(FolderTest, RenameMovesTheFolderItsDescriptorAndItsDatabase) {
  write_text(root() / "Old/Old.proj", R"({"version": "1.0", "name": "Old", "pages": [1, 2]})");
  write_text(root() / "Old/pages.spg", "[]");
  write_text(data_root() / "Old/scada.db", "database bytes");

  // oldName is only a display name here and matches no folder; oldPath finds the source. The new
  // path and id are both built from newName.
  const json reply = call("rename_project_folder",
                          {{"oldName", "Old name"}, {"newName", "New"}, {"oldPath", (root() / "Old").string()}});
  EXPECT_EQ(reply, (json{{"success", true}, {"newPath", (root() / "New").string()}, {"newId", "local_New"}}));
  EXPECT_FALSE(fs::exists(root() / "Old"));
  EXPECT_EQ(file_text(root() / "New/pages.spg"), "[]");
  // The descriptor takes the folder's new name, Old.proj becoming New.proj, and no copy stays
  // under the old one.
  EXPECT_FALSE(fs::exists(root() / "New/Old.proj"));
  // The front end's key order stays; the name changes; two-space indentation.
  EXPECT_EQ(file_text(root() / "New/New.proj"),
            "{\n  \"version\": \"1.0\",\n  \"name\": \"New\",\n  \"pages\": [\n    1,\n    2\n  ]\n}");
  EXPECT_EQ(file_text(data_root() / "New/scada.db"), "database bytes");
  EXPECT_FALSE(fs::exists(data_root() / "Old"));
}

// Renames a project while its database is open. The pool, the stored database path, both
// .last_project files and the tag cache must all point to the new place afterwards, and the row
// written before the move must still be there.
TEST_F(FolderTest, RenamingTheOpenProjectKeepsItsDataAndFollowsIt) {
  fs::create_directories(root() / "Live");
  ProjectSwitch project_switch(pool_, cache_);
  // Opening the project first makes the pool serve Live's database; without this the rename would
  // take the simpler path for a project that is not open.
  ASSERT_TRUE(project_switch.configure((root() / "Live").string()).ok());
  ASSERT_TRUE(pool_.read_pool()->execute("INSERT INTO tags (id, name, type, value) VALUES ('t1', 't1', 'AI', '5')").ok());
  // A connection of the old pool held across the rename, as a running query would.
  const database::Pool before = pool_.read_pool().pool();

  const json reply = call("rename_project_folder", {{"oldName", "Live"}, {"newName", "Renamed"}});
  ASSERT_EQ(reply["success"], true) << reply.dump();
  const std::string moved = (data_root() / "Renamed/scada.db").string();
  EXPECT_EQ(pool_path(), moved);
  EXPECT_EQ(core::db_path_get(), moved);
  EXPECT_EQ(file_text(home_.app_data() / ".last_project"), (root() / "Renamed").string());
  EXPECT_EQ(file_text(home_.documents() / "Tavrix/.last_project"), (root() / "Renamed").string());
  auto rows = pool_.read_pool()->query("SELECT value FROM tags WHERE id = 't1'");
  ASSERT_TRUE(rows.ok() && rows->size() == 1) << (rows.ok() ? "no row" : rows.error());
  // The column gives the value back as text, "5", while the cache holds it as the number 5.0.
  EXPECT_EQ(std::get<std::string>(rows->front().front()), "5");
  EXPECT_EQ(cache_.get("t1"), 5.0);
  EXPECT_FALSE(fs::exists(data_root() / "Live")) << "no empty database is left under the old name";
  EXPECT_TRUE(before.query("SELECT COUNT(*) FROM tags").ok()) << "the old handle still reads the moved file";
}

// Unique per run: tests of several engineers share /dev/shm.
fs::path fresh_shm_folder() {
  std::random_device seed;
  // Only a name is made here. The folder itself must not exist yet, since it is to be the target
  // of a move.
  return fs::path("/dev/shm") / ("tavrix-move-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
}

// Needs two file systems, because only there does a rename fail and force move_tree to copy and
// then delete the source.
TEST(MoveTree, CopiesAcrossFileSystemsWhenRenameCannot) {
  tavrix::testing::TempDir source_parent;
  const fs::path source = source_parent.path() / "Plant";
  write_text(source / "pages.spg", "[1]");
  write_text(source / "nested/deeper/file.txt", "deep");
  const fs::path target = fresh_shm_folder();
  std::error_code ec;
  // A trial rename shows whether the two places are on different file systems. If it succeeds, the
  // source has already moved away, so the test can only be skipped from there on.
  fs::rename(source, target, ec);
  if (ec != std::errc::cross_device_link) GTEST_SKIP() << "/tmp and /dev/shm are one file system here";

  const Status moved = move_tree(source, target);
  EXPECT_TRUE(moved.ok()) << moved.error();
  EXPECT_EQ(file_text(target / "pages.spg"), "[1]");
  EXPECT_EQ(file_text(target / "nested/deeper/file.txt"), "deep");
  EXPECT_FALSE(fs::exists(source));
  // The target lies outside any TempDir, so it has to be removed by hand. The overload with an
  // error code keeps a failed cleanup from throwing.
  fs::remove_all(target, ec);
}

TEST(MoveTree, AFailedCopyLeavesTheSourceInPlace) {
  tavrix::testing::TempDir dir;
  const fs::path source = dir.path() / "Plant";
  write_text(source / "a.txt", "a");
  write_text(dir.path() / "plain-file", "x");
  // The target's parent is a plain file, so nothing can be created below it. The source may be
  // deleted only after a complete copy, and a.txt shows that it was not.
  const Status moved = move_tree(source, dir.path() / "plain-file/Plant");  // neither rename nor copy can
  EXPECT_FALSE(moved.ok());
  EXPECT_EQ(file_text(source / "a.txt"), "a");
}

// The project lies outside the projects root, and that is accepted: these two commands confine the
// file name to the given folder, not the folder to the root.
TEST_F(FolderTest, ProjectFilesStayInsideTheirFolder) {
  const fs::path project = home_.root() / "anywhere/Plant";
  write_text(project / "Old.proj", "{}");
  const std::string path = project.string();
  EXPECT_EQ(call("read_project_file", {{"projectPath", path}, {"filename", "report.srp"}}), json(nullptr));

  EXPECT_EQ(call("write_project_file", {{"projectPath", path}, {"filename", "pages.spg"}, {"dataString", "[]"}}),
            json(true));
  EXPECT_TRUE(fs::exists(project / "Old.proj")) << "writing a page file deletes nothing";
  EXPECT_EQ(call("read_project_file", {{"projectPath", path}, {"filename", "pages.spg"}}), json("[]"));

  // Writing a descriptor removes the other descriptor, so a project renamed by saving New.proj
  // does not keep Old.proj beside it. Writing pages.spg above had no such effect.
  EXPECT_EQ(call("write_project_file", {{"projectPath", path}, {"filename", "New.proj"}, {"dataString", "{\"a\":1}"}}),
            json(true));
  EXPECT_FALSE(fs::exists(project / "Old.proj"));
  EXPECT_EQ(file_text(project / "New.proj"), "{\"a\":1}");

  // A file name must be a single plain component. Even "sub/x.spg", which would stay inside the
  // project, is refused. Writing reports a refusal as false and reading as null, the same null as
  // for a file that does not exist.
  for (const char* name : {"../escape.spg", "/tmp/escape.spg", "..", "sub/x.spg", ""}) {
    EXPECT_EQ(call("write_project_file", {{"projectPath", path}, {"filename", name}, {"dataString", "x"}}), json(false))
        << name;
    EXPECT_EQ(call("read_project_file", {{"projectPath", path}, {"filename", name}}), json(nullptr)) << name;
  }
  EXPECT_FALSE(fs::exists(project.parent_path() / "escape.spg"));

  const fs::path fresh = home_.root() / "brand/new";
  // Neither "brand" nor "new" exists, so the write has to create the whole chain of folders.
  EXPECT_EQ(call("write_project_file", {{"projectPath", fresh.string()}, {"filename", "state.sst"}, {"dataString", "s"}}),
            json(true));
  EXPECT_EQ(file_text(fresh / "state.sst"), "s");
}

TEST_F(FolderTest, OpenExternalFolderHandsExistingFoldersToTheOpener) {
  EXPECT_EQ(call("open_external_folder", {{"folderPath", (home_.root() / "missing").string()}}),
            (json{{"success", false}, {"error", kDirectoryMissingText}}));
  EXPECT_EQ(call("open_external_folder", {{"folderPath", home_.root().string()}}), (json{{"success", true}}));
  // One recorded folder after two calls shows that the missing one was turned away before it
  // reached the opener.
  EXPECT_EQ(opener_->opened(), std::vector<fs::path>{home_.root()});
}

TEST_F(FolderTest, ArgumentsOfTheWrongKindRejectTheCall) {
  // A value of the wrong type and a missing newName both fail the call as a whole; no JSON reply
  // with success false is produced.
  auto reply = registry_.call("create_project_folder", {{"projectName", 5}}).get();
  EXPECT_FALSE(reply.ok());
  reply = registry_.call("rename_project_folder", {{"oldName", "A"}}).get();
  EXPECT_FALSE(reply.ok());
}

}  // namespace
}  // namespace tavrix::project::testing
