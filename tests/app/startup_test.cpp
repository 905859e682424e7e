/*
 * Runs setup_app on the real step table, on the database step alone and on made-up steps, and
 * checks what is left in the StartupContext, on disk and in the logs. setup_app creates the tray
 * through the shell and then hands one context to each step in turn; the steps fill in the path,
 * the pools and the bound port that later steps rely on, and the first error ends the run. A
 * recording shell and the steps can write to one list, so the tray's place in the order shows too.
 * The database step is also run against projects it cannot open, to check the fallback and the
 * exit code.
 */
#include "app/startup.h"
#include "tags/tag_csv_backup.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/db_path.h"
#include "core/event_sink.h"
#include "core/logging.h"
#include "core/places.h"
#include "core/system_log.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "shell/guardian/guardian.h"
#include "shell/windows/desktop_shell.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

namespace fs = std::filesystem;

// Replaces the desktop: it notes the creation of the tray in the caller's list, which must outlive
// it, and its event loop returns at once.
class RecordingShell final : public shell::DesktopShell {
 public:
  explicit RecordingShell(std::vector<std::string>& calls) : calls_(calls) {}
  Status create_tray() override {
    calls_.push_back("tray");
    return {};
  }
  int run_event_loop() override { return 0; }

 private:
  std::vector<std::string>& calls_;
};

// Owns what the context points to. The order of the members matters: home is built first and
// destroyed last, and context is destroyed first, so the pools the steps put into it go before the
// caches, the lists and the folder they work with.
struct Fixture {
  tavrix::testing::TempHome home;
  core::TagCache tag_cache;
  core::NullEventSink events;
  tags::TagCsvBackup csv_backup;
  devices::modbus::PendingWriteList modbus_writes;
  devices::modbus::LibmodbusConnector modbus_connector;
  StartupContext context;
  Fixture() {
    context.tag_cache = &tag_cache;
    context.events = &events;
    context.csv_backup = &csv_backup;
    context.modbus_writes = {&modbus_writes, &modbus_connector};
    // Port 0 lets the system pick a free port; the one it gave is read from bound_loopback_port.
    context.loopback_port = 0;
  }
};

// Each real step wrapped by a recorder that notes what the steps before it left behind.
TEST(Startup, RunsTheStepsInOrderEachOnWhatTheOnesBeforeMade) {
  Fixture f;
  // Something to clean up: without this folder the "+no-update-folder" mark would be there from
  // the start and prove nothing.
  fs::create_directories(core::app_state_dir() / "_up_/old");
  std::vector<std::string> calls;
  std::vector<StartupStep> table;
  for (auto step : startup_table()) {
    // `step` is copied into the wrapper because the loop variable is gone by the time setup_app
    // calls it. The marks are taken before step.start, so what a step makes shows from the next
    // one on: "database" has no "+pool", "start-up fix-ups" has it.
    table.push_back({step.name, [&calls, step](StartupContext& c) {
                       std::string seen = step.name;
                       if (core::db_path_get() == c.db_path) seen += " +db-path";
                       if (fs::is_directory(*core::product_dir() / "history")) seen += " +folders";
                       if (!fs::exists(core::app_state_dir() / "_up_")) seen += " +no-update-folder";
                       if (c.pool) seen += " +pool";
                       if (c.shared_pool) seen += " +shared-pool";
                       calls.push_back(seen);
                       return step.start(c);
                     }});
  }
  RecordingShell shell(calls);
  ASSERT_TRUE(setup_app(shell, f.context, table));

  // These three marks are already present at the first step, so the path, the folders and the
  // clean-up are done before the table begins.
  const std::string before = " +db-path +folders +no-update-folder";
  EXPECT_EQ(calls, (std::vector<std::string>{"tray", "database" + before, "start-up fix-ups" + before + " +pool",
                                             "shared pool" + before + " +pool",
                                             "redundancy monitor" + before + " +pool +shared-pool",
                                             "alarm engine" + before + " +pool +shared-pool",
                                             "logic engine" + before + " +pool +shared-pool",
                                             "schedule engine" + before + " +pool +shared-pool",
                                             "history engine" + before + " +pool +shared-pool",
                                             "REST/SSE engine" + before + " +pool +shared-pool",
                                             "BACnet engine" + before + " +pool +shared-pool",
                                             "anomaly engine" + before + " +pool +shared-pool",
                                             "HTTP servers" + before + " +pool +shared-pool"}));
  EXPECT_EQ(f.context.db_path, core::project_database_path("default_project").string());
  EXPECT_NE(f.context.bound_loopback_port, 0);
}

// The step's error text has to come back unchanged. The tray is made before the table runs, so it
// is in the list even when the start fails.
TEST(Startup, AFailingStepEndsTheStartBeforeTheNextOne) {
  Fixture f;
  std::vector<std::string> calls;
  RecordingShell shell(calls);
  const std::vector<StartupStep> table = {
      {"first", [&](StartupContext&) -> Status { calls.push_back("first"); return make_error("broken"); }},
      {"second", [&](StartupContext&) -> Status { calls.push_back("second"); return {}; }},
  };
  auto started = setup_app(shell, f.context, table);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "broken");
  EXPECT_EQ(calls, (std::vector<std::string>{"tray", "first"}));
}

// A database whose stored schema version is newer than this program's.
void make_newer(const fs::path& database) {
  // init_database() takes no path and opens the one set here, which stays set after the return.
  // The pool is local, so its handle is gone before the caller measures the file.
  core::db_path_set(database.string());
  auto pool = database::init_database();
  ASSERT_TRUE(pool) << pool.error();
  ASSERT_TRUE(pool->execute("UPDATE configs SET value = '99' WHERE key = 'db_schema_version'"));
}

TEST(Startup, ANewerProjectIsSkippedForTheDefaultAndANewerDefaultEndsWithTheNoProjectCode) {
  Fixture f;
  const fs::path plant = core::project_database_path("Plant A");
  make_newer(plant);
  const auto plant_size = fs::file_size(plant);
  const auto plant_time = fs::last_write_time(plant);
  {
    // The remembered path lies outside the test's home; only its last part matches the project
    // made above, and that is enough for the project to be tried. The temporary stream is closed
    // at the end of the statement, before setup_app reads the file.
    std::ofstream(core::app_data_dir() / ".last_project") << "/home/u/Documents/Tavrix/projects/Plant A";
  }

  std::vector<std::string> calls;
  RecordingShell shell(calls);
  // The first step opens the database and chooses the project; the engines and servers after it
  // are not needed.
  const std::vector<StartupStep> database_only = {startup_table().front()};
  {
    core::LogCapture capture;
    ASSERT_TRUE(setup_app(shell, f.context, database_only));
    EXPECT_TRUE(capture.contains(std::string(kProjectSkippedLine) + "'Plant A': ")) << capture.text();
    EXPECT_TRUE(capture.contains(kDefaultProjectInsteadText)) << capture.text();
  }
  EXPECT_EQ(f.context.project_name, "default_project");
  EXPECT_EQ(f.context.db_path, core::project_database_path("default_project").string());
  // make_newer left the global path on Plant A, so it must have moved to the default project along
  // with the context.
  EXPECT_EQ(core::db_path_get(), f.context.db_path);
  EXPECT_TRUE(f.context.pool.has_value());
  // Left exactly as it was, and still remembered for a later version of the program.
  EXPECT_EQ(fs::file_size(plant), plant_size);
  EXPECT_EQ(fs::last_write_time(plant), plant_time);
  const auto log = core::read_system_log(*core::system_log_path());
  ASSERT_EQ(log.size(), 1u);
  // rfind from position 0 can match only at the beginning, so a result of 0 means that the entry
  // starts with this text.
  EXPECT_EQ(log[0]["error"].get<std::string>().rfind(std::string(kProjectSkippedLine) + "'Plant A'", 0), 0u);
  EXPECT_EQ(log[0]["componentStack"], kStartupComponent);

  // The default project newer as well: nothing can be opened, and the exit code says so.
  make_newer(core::project_database_path("default_project"));
  // A new context, because the first run left its project, path and pool in the old one.
  StartupContext again;
  again.tag_cache = &f.tag_cache;
  auto started = setup_app(shell, again, database_only);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().rfind("Failed to initialize native database at " + again.db_path + ": ", 0), 0u);
  EXPECT_EQ(again.exit_code_on_failure, shell::kNoProjectExitCode);
}

// A folder in place of the file makes the opening fail for a reason other than a newer schema. The
// exit code must still report a failure, but not the one kept for a start without a usable
// project.
TEST(Startup, AnotherOpenFailureIsAnOrdinaryFatalError) {
  Fixture f;
  fs::create_directories(core::project_database_path("default_project"));  // a folder where the file goes
  std::vector<std::string> calls;
  RecordingShell shell(calls);
  auto started = setup_app(shell, f.context, {startup_table().front()});
  ASSERT_FALSE(started);
  EXPECT_NE(f.context.exit_code_on_failure, shell::kNoProjectExitCode);
  EXPECT_NE(f.context.exit_code_on_failure, 0);
}

}  // namespace
}  // namespace tavrix::app
