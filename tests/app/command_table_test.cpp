/*
 * Runs a project backup and then an import through the command registry, with scripted dialogs and
 * a recording event sink in place of real windows. Both dialogs give the same path, so the import
 * reads the archive that the backup has just written. The test then compares the restored page
 * with the original and looks for the progress events of both commands.
 */
#include "app/command_table.h"

#include <gtest/gtest.h>

#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "ipc/registry.h"
#include "project/backup.h"
#include "project/import.h"
#include "shell/windows/file_dialogs.h"
#include "testing/file_text.h"
#include "testing/recording_sink.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Answers every save and open with one path and records the titles and filters it was shown.
class ScriptedDialogs final : public shell::FileDialogs {
 public:
  fs::path answer;
  std::vector<shell::SaveDialogRequest> saves;
  std::vector<std::string> opens;
  std::optional<fs::path> save_file(const shell::SaveDialogRequest& request) override {
    // Keeps a copy of the request, so the title and filters can still be checked after the command
    // has returned.
    saves.push_back(request);
    return answer;
  }
  std::optional<fs::path> open_file(const std::string& title) override {
    opens.push_back(title);
    return answer;
  }
  std::optional<std::vector<fs::path>> open_files(const std::string&) override { return std::nullopt; }
  std::optional<fs::path> select_folder(const std::string&, const std::optional<std::string>&) override {
    return std::nullopt;
  }
};

// In the application the project's backup and import ask through the windows' dialogs, as the
// other dialog commands do, and their progress reaches the windows.
TEST(CommandTable, ProjectBackupAndImportAskThroughTheWindowsDialogsAndReportProgress) {
  tavrix::testing::TempHome home;
  auto pool = database::init_database();
  ASSERT_TRUE(pool) << pool.error();
  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  auto dialogs = std::make_shared<ScriptedDialogs>();
  dialogs->answer = home.root() / "out/site.zip";
  tavrix::testing::RecordingSink events;
  // The states carry plain pointers to the pool, cache and sink. Declared after them, the registry
  // is destroyed before them, so a command it holds cannot outlive what it points to.
  ipc::Registry registry;
  CommandStates states;
  states.pool = &shared;
  states.tag_cache = &cache;
  states.dialogs = dialogs;
  states.events = &events;
  build_command_table(registry, states);

  // The source lies outside the documents folder, so the page found under Tavrix/projects/site at
  // the end can only come from the import.
  const fs::path project = home.root() / "elsewhere/site";
  tavrix::testing::write_text(project / "pages/main.json", "{}");
  fs::create_directories(dialogs->answer.parent_path());
  auto saved = registry
                   .call("backup_project", {{"projectPath", project.string()}, {"projectName", "site"}, {"includeDb", false}})
                   .get();
  ASSERT_TRUE(saved) << saved.error();
  // Whole-object equality: an extra field in the reply would fail here as well.
  EXPECT_EQ(*saved, (json{{"success", true}, {"filePath", dialogs->answer.string()}})) << saved->dump();
  ASSERT_EQ(dialogs->saves.size(), 1u);
  EXPECT_EQ(dialogs->saves[0].title, project::kBackupTitle);
  EXPECT_EQ(dialogs->saves[0].filters,
            (std::vector<shell::FileFilter>{{project::kZipFilterName, {project::kZipExtension}}}));
  EXPECT_TRUE(fs::is_regular_file(dialogs->answer));

  // No path is passed in the call; the archive comes from the open dialog's answer, out/site.zip.
  auto imported = registry.call("import_project", {{"overwrite", false}}).get();
  ASSERT_TRUE(imported) << imported.error();
  EXPECT_EQ((*imported)["success"], true) << imported->dump();
  EXPECT_EQ(dialogs->opens, (std::vector<std::string>{project::kImportTitle}));
  EXPECT_EQ(tavrix::testing::file_text(home.documents() / "Tavrix/projects/site/pages/main.json"), "{}");

  bool backup_progress = false, import_progress = false;
  // One sink records both commands, so the events are told apart by name. One match sets a flag
  // for good; the number and order of events are left open.
  for (const auto& [name, payload] : events.events()) {
    backup_progress |= name == project::kBackupProgressEvent;
    import_progress |= name == project::kImportProgressEvent;
  }
  EXPECT_TRUE(backup_progress);
  EXPECT_TRUE(import_progress);
}

}  // namespace
}  // namespace tavrix::app
