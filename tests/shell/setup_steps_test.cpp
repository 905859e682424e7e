/*
 * Checks how a remembered project path becomes the path of the startup database, and how a
 * leftover update folder is cleared away. The `.last_project` file in the application data folder
 * is consulted first, then the one in Documents, and `default_project` stands in when neither
 * names a project. The steps of the database test share one temporary home, so each begins with
 * the files the step before it left.
 */
#include "shell/setup_steps.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/logging.h"
#include "core/places.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

using tavrix::testing::write_text;

using tavrix::testing::file_text;

// A trailing `/` or `/.` is dropped before the last component is taken. `..` has to count as no
// name: used as a folder name it would lead out of the `data` folder.
TEST(ProjectFolderName, TakesTheLastComponentOfTheRememberedPath) {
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
  for (const auto& c : cases) EXPECT_EQ(project_folder_name(c.remembered), c.name) << c.remembered;
}

TEST(ChooseStartupDatabase, FollowsTheRememberedProjectOrItsDocumentsCopyOrTheDefault) {
  testing::TempHome home;
  const fs::path app_data = core::app_data_dir();
  const fs::path product = home.documents() / "Tavrix";

  // First start on a new machine.
  auto choice = choose_startup_database(app_data, product);
  EXPECT_EQ(choice.database, app_data / "data/default_project/scada.db");
  EXPECT_FALSE(choice.restored_from_documents);

  // Only blanks and a line end count as absent.
  write_text(app_data / ".last_project", "  \n");
  EXPECT_EQ(choose_startup_database(app_data, product).project_name, "default_project");

  // Missing in the application data folder, present in Documents: restored once, trimmed.
  std::filesystem::remove(app_data / ".last_project");
  write_text(product / ".last_project", "/home/u/Documents/Tavrix/projects/Plant A\n");
  {
    // Capturing starts just before the call, so the count of 1 belongs to this restore alone.
    core::LogCapture capture;
    choice = choose_startup_database(app_data, product);
    EXPECT_EQ(capture.count(std::string(kRestoredLastProjectLine) + "/home/u/Documents/Tavrix/projects/Plant A"), 1u)
        << capture.text();
  }
  // Only the name `Plant A` is kept from the remembered path; the database itself lies under the
  // application data folder.
  EXPECT_EQ(choice.database, app_data / "data/Plant A/scada.db");
  EXPECT_TRUE(choice.restored_from_documents);
  // The restore writes the copy back, so a later start finds it without Documents.
  EXPECT_EQ(file_text(app_data / ".last_project"), "/home/u/Documents/Tavrix/projects/Plant A");

  // The application data copy wins over the Documents copy, without a line.
  write_text(app_data / ".last_project", "/somewhere/Plant C");
  core::LogCapture quiet;
  choice = choose_startup_database(app_data, product);
  EXPECT_EQ(choice.database, app_data / "data/Plant C/scada.db");
  EXPECT_FALSE(quiet.contains(kRestoredLastProjectLine));

  // Without Documents only the application data copy counts.
  std::filesystem::remove(app_data / ".last_project");
  // The Documents file still names Plant A here; passing nullopt keeps it from being consulted.
  EXPECT_EQ(choose_startup_database(app_data, std::nullopt).project_name, "default_project");
}

TEST(RemoveLeftoverUpdateFolder, RemovesTheFolderWithItsContents) {
  testing::TempHome home;
  const fs::path state = core::app_state_dir();
  // The nested file means that a removal that does not descend into folders would fail.
  write_text(state / "_up_/nested/package.bin", "x");
  write_text(state / "keep.txt", "y");
  remove_leftover_update_folder(state);
  EXPECT_FALSE(fs::exists(state / "_up_"));
  EXPECT_TRUE(fs::exists(state / "keep.txt"));
  remove_leftover_update_folder(state);  // nothing left: nothing happens
}

}  // namespace
}  // namespace tavrix::shell
