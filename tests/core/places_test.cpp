/*
 * Tests where the program keeps its files and how it finds the current project. The folder
 * functions work from HOME and the XDG variables at each call, so every test that needs them first
 * builds a TempHome and then changes variables or files under it. The current project is a path in
 * .last_project, kept in the application data folder with a copy under Documents/Tavrix. The later
 * tests follow that path from being recorded, through restoring a lost file from the copy, to the
 * project name and database chosen from it.
 */
#include "core/places.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "core/logging.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::core {
namespace {

using tavrix::testing::file_text;
using tavrix::testing::write_text;

namespace fs = std::filesystem;

TEST(Places, FollowHomeAndXdgAtEachCall) {
  testing::TempHome home;
  EXPECT_EQ(documents_dir(), home.documents());
  EXPECT_EQ(product_dir(), home.documents() / "Tavrix");
  EXPECT_EQ(app_data_dir(), home.app_data());
  EXPECT_EQ(app_state_dir(), home.root() / ".local/state/com.tavrix.scada");
  EXPECT_EQ(project_database_path("p1"), home.app_data() / "data/p1/scada.db");

  ::setenv("XDG_DATA_HOME", (home.root() / "data-elsewhere").c_str(), 1);
  // XDG_DATA_HOME replaces only the base folder; the application's own folder name is still
  // appended.
  EXPECT_EQ(app_data_dir(), home.root() / "data-elsewhere/com.tavrix.scada");
  ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(app_data_dir(), home.app_data());
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(app_data_dir(), home.app_data());

  testing::TempHome second;  // a new HOME is seen at once, nothing cached
  // The first TempHome is still alive here, so the answer has to come from the environment as it
  // is now.
  EXPECT_EQ(documents_dir(), second.documents());
  EXPECT_EQ(app_data_dir(), second.app_data());
}

TEST(Places, DocumentsHonourUserDirsFile) {
  testing::TempHome home;
  const fs::path user_dirs = home.root() / ".config/user-dirs.dirs";
  // The value is used only if it is quoted and starts with a slash or with $HOME as a whole name:
  // "$HOMEX/a" does not count. A commented line or a longer key such as XDG_DOCUMENTS_DIRS is no
  // entry either. In all these cases the default Documents folder is the answer.
  struct Case { std::string file; fs::path want; };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home.root() / "Dokumente"},
      {"# comment\n  XDG_DOCUMENTS_DIR = \"$HOME/My Docs/\"\n", home.root() / "My Docs"},
      {"XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n", "/srv/shared docs"},
      {"#XDG_DOCUMENTS_DIR=\"$HOME/Commented\"\n", home.documents()},
      {"XDG_DOCUMENTS_DIR=relative\n", home.documents()},
      {"XDG_DOCUMENTS_DIR=\"$HOMEX/a\"\n", home.documents()},
      {"XDG_DOCUMENTS_DIRS=\"$HOME/Other\"\n", home.documents()},
  };
  // One file is overwritten again and again within the same home, so a remembered earlier answer
  // would fail the next case.
  for (const auto& c : cases) {
    write_text(user_dirs, c.file);
    EXPECT_EQ(documents_dir(), c.want) << c.file;
  }
  // XDG_CONFIG_HOME moves the lookup: the file under .config still exists from the last case but
  // is no longer the one read.
  write_text(home.root() / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromXdgConfig\"\n");
  ::setenv("XDG_CONFIG_HOME", (home.root() / "cfg").c_str(), 1);
  EXPECT_EQ(documents_dir(), home.root() / "FromXdgConfig");
  EXPECT_EQ(product_dir(), home.root() / "FromXdgConfig/Tavrix");
}

TEST(Places, NoDocumentsWithoutHome) {
  testing::TempHome home;
  ::unsetenv("HOME");
  EXPECT_EQ(documents_dir(), std::nullopt);
  EXPECT_EQ(product_dir(), std::nullopt);
  // With no Documents folder there is no place for the product folders, so the call reports
  // failure.
  EXPECT_FALSE(ensure_product_folders());
  EXPECT_EQ(app_data_dir(), home.app_data());  // XDG_DATA_HOME still says where
}

TEST(Places, EnsureProductFoldersCreatesAllFour) {
  testing::TempHome home;
  ASSERT_TRUE(ensure_product_folders());
  for (const char* sub : {"logs", "data", "projects", "history"})
    EXPECT_TRUE(fs::is_directory(home.documents() / "Tavrix" / sub)) << sub;
  EXPECT_TRUE(ensure_product_folders());  // again: nothing to do, still fine
}

// The name becomes a folder name under the data folder, as in data/p1/scada.db, so "." and ".."
// must not come through. The path is not resolved: "/work/.." gives the default and not the name
// of some parent folder.
TEST(ProjectFolderName, IsTheLastComponentOfThePath) {
  struct Case { const char* path; const char* want; };
  const Case cases[] = {
      {"/work/Plant A", "Plant A"},
      {"/work/Plant A/", "Plant A"},  // a trailing separator is ignored
      {"/work/Plant A//", "Plant A"},
      {"Plant B", "Plant B"},
      {"/home/u/현장_1", "현장_1"},
      {"/", "default_project"},
      {"", "default_project"},
      {".", "default_project"},
      {"..", "default_project"},
      {"/work/..", "default_project"},
      {"/work/./", "default_project"},
      {"/work/\xff\xfe", "default_project"},  // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(project_folder_name(c.path), c.want) << c.path;
}

// The local file is used if it yields a name, otherwise the copy is tried, and the default comes
// last. For "/" with the copy "/srv/plant_e", the local path has no last component, so the copy
// wins and overwrites the local file. A copy that gives no name itself, such as "..", is not
// restored.
TEST(CurrentProjectName, ChoosesFromLastProjectFiles) {
  struct Case {
    const char* what;
    std::optional<std::string> local;   // app data .last_project
    std::optional<std::string> copy;    // Documents/Tavrix/.last_project
    std::string want;
    std::optional<std::string> local_after;  // the app data file afterwards, when it changes
  };
  const Case cases[] = {
      {"neither file", std::nullopt, std::nullopt, "default_project", std::nullopt},
      {"local file", "/work/plant_a", "/x/other", "plant_a", std::nullopt},
      {"trimmed, trailing separator", "  /work/plant_b/ \r\n", std::nullopt, "plant_b", std::nullopt},
      {"blank local, no copy", " \n\t", std::nullopt, "default_project", std::nullopt},
      {"missing local restored from copy", std::nullopt, "/srv/plant_c\n", "plant_c", "/srv/plant_c"},
      {"empty local restored from copy", "", "/srv/plant_d", "plant_d", "/srv/plant_d"},
      {"local without a last component", "/", "/srv/plant_e", "plant_e", "/srv/plant_e"},
      {"Korean name", "/home/u/현장_1", std::nullopt, "현장_1", std::nullopt},
      {"bare folder name", "plant_f", std::nullopt, "plant_f", std::nullopt},
      {"climbs out", "/work/..", std::nullopt, "default_project", std::nullopt},
      {"copy without a last component", std::nullopt, "..", "default_project", std::nullopt},
  };
  for (const auto& c : cases) {
    // A new home for each case keeps files written or restored by one case out of the next.
    testing::TempHome home;
    const fs::path local = home.app_data() / ".last_project";
    const fs::path copy = home.documents() / "Tavrix/.last_project";
    if (c.local) write_text(local, *c.local);
    if (c.copy) write_text(copy, *c.copy);
    // Must exist before the call below, as it holds only what is logged during its lifetime.
    LogCapture log;
    EXPECT_EQ(current_project_name(), c.want) << c.what;
    if (c.local_after) {
      EXPECT_EQ(file_text(local), *c.local_after) << c.what << ": the copy is put back, trimmed";
      EXPECT_EQ(log.count("[Startup] Restored .last_project from Documents backup: " + *c.local_after), 1u)
          << c.what;
    } else {
      // Falling back to the default writes nothing: the local file exists afterwards only if the
      // case created it.
      EXPECT_EQ(fs::exists(local), c.local.has_value()) << c.what;
      EXPECT_FALSE(log.contains("Restored")) << c.what;
    }
  }
}

// Returns nullopt where project_folder_name gives "default_project", which leaves the fallback to
// the caller. It also differs on a final dot: "/home/u/projects/Plant A/." still names Plant A,
// while "/work/./" above gives the default.
TEST(RememberedProjectFolder, TakesTheLastComponentOfTheRememberedPath) {
  struct Case { const char* remembered; std::optional<std::string> name; };
  const Case cases[] = {
      {"/home/u/Documents/Tavrix/projects/Plant A", "Plant A"},
      {"/home/u/Documents/Tavrix/projects/Plant A/", "Plant A"},
      {"/home/u/projects/Plant A/.", "Plant A"},
      {"Plant B", "Plant B"},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"/home/u/..", std::nullopt},
      {"..", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(remembered_project_folder(c.remembered), c.name) << c.remembered;
}

TEST(ChooseStartupDatabase, FollowsTheRememberedProjectOrItsDocumentsCopyOrTheDefault) {
  testing::TempHome home;
  const fs::path app_data = app_data_dir();
  const fs::path product = home.documents() / "Tavrix";

  // First start on a new machine.
  auto choice = choose_startup_database(app_data, product);
  EXPECT_EQ(choice.database, app_data / "data/default_project/scada.db");
  EXPECT_FALSE(choice.restored_from_documents);

  // Only blanks and a line end count as absent.
  write_text(app_data / ".last_project", "  \n");
  EXPECT_EQ(choose_startup_database(app_data, product).project_name, "default_project");

  // Missing in the application data folder, present in Documents: restored once, trimmed.
  fs::remove(app_data / ".last_project");
  write_text(product / ".last_project", "/home/u/Documents/Tavrix/projects/Plant A\n");
  {
    LogCapture capture;
    choice = choose_startup_database(app_data, product);
    EXPECT_EQ(capture.count(std::string(kRestoredLastProjectLine) + "/home/u/Documents/Tavrix/projects/Plant A"), 1u)
        << capture.text();
  }
  EXPECT_EQ(choice.database, app_data / "data/Plant A/scada.db");
  EXPECT_TRUE(choice.restored_from_documents);
  // The restored file holds the path without the line end of the copy. From now on the application
  // data folder can answer by itself.
  EXPECT_EQ(file_text(app_data / ".last_project"), "/home/u/Documents/Tavrix/projects/Plant A");

  // The application data copy wins over the Documents copy, without a line.
  write_text(app_data / ".last_project", "/somewhere/Plant C");
  LogCapture quiet;
  choice = choose_startup_database(app_data, product);
  EXPECT_EQ(choice.database, app_data / "data/Plant C/scada.db");
  EXPECT_FALSE(quiet.contains(kRestoredLastProjectLine));

  // Without Documents only the application data copy counts.
  fs::remove(app_data / ".last_project");
  // The Documents copy still names Plant A at this point, but without a product folder it is not
  // looked at.
  EXPECT_EQ(choose_startup_database(app_data, std::nullopt).project_name, "default_project");
}

TEST(ChooseStartupDatabase, AFailedRestoreIsLoggedAndTheCopyStillChosen) {
  testing::TempHome home;
  const fs::path app_data = app_data_dir();
  const fs::path product = home.documents() / "Tavrix";
  // The folder has a child, so a file can neither be written at this path nor be renamed over it.
  // That forces the restore to fail.
  fs::create_directories(app_data / ".last_project/taken");  // a folder where the file belongs
  write_text(product / ".last_project", "/srv/Plant A");
  LogCapture log;
  const DatabaseChoice choice = choose_startup_database(app_data, product);
  EXPECT_EQ(choice.database, app_data / "data/Plant A/scada.db");
  // The flag tells that the choice came from the copy, not that the file was written back. The log
  // shows both the failure and the usual restore line.
  EXPECT_TRUE(choice.restored_from_documents);
  EXPECT_TRUE(log.contains("Cannot restore")) << log.text();
  EXPECT_EQ(log.count(std::string(kRestoredLastProjectLine) + "/srv/Plant A"), 1u) << log.text();
}

TEST(CurrentProject, RecordedPathIsWrittenAsGivenAndReadBackTrimmed) {
  testing::TempHome home;
  // Before anything is recorded, the project folder defaults to one under application data, while
  // projects_root below lies under Documents.
  EXPECT_EQ(recorded_project_path(), std::nullopt);
  EXPECT_EQ(current_project_dir(), home.app_data() / "projects/default_project");

  // Recording writes both files, so either can later replace the other. The trailing slash is kept
  // in the files and in current_project_dir, and it matters to comparisons: fs::path treats
  // "/work/Plant A/" and "/work/Plant A" as different. Only the project name drops it.
  ASSERT_TRUE(record_current_project("/work/Plant A/").ok());
  EXPECT_EQ(file_text(home.app_data() / ".last_project"), "/work/Plant A/");  // no line end
  EXPECT_EQ(file_text(home.documents() / "Tavrix/.last_project"), "/work/Plant A/");
  EXPECT_EQ(recorded_project_path(), "/work/Plant A/");
  EXPECT_EQ(current_project_dir(), fs::path("/work/Plant A/"));
  EXPECT_EQ(current_project_name(), "Plant A");
  EXPECT_EQ(projects_root(), home.documents() / "Tavrix/projects");

  // The new path is shorter than the old one, so any remainder of the earlier text would show in
  // the comparison.
  ASSERT_TRUE(record_current_project("/work/B").ok());  // replaced whole
  EXPECT_EQ(file_text(home.app_data() / ".last_project"), "/work/B");
  for (const auto& entry : fs::directory_iterator(home.app_data()))
    EXPECT_EQ(entry.path().filename(), ".last_project") << "no temporary file is left behind";
}
}  // namespace
}  // namespace tavrix::core
