// The security monitor in the real window: opened from the system menu, it runs the shell's
// integrity check and lists the checked files with their state, size and fingerprint.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/api_router.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "desktop/desktop_fixture.h"
#include "desktop/embedded_main_window.h"
#include "desktop/loopback_api.h"
#include "desktop/page_state.h"
#include "devices/modbus/native_engine.h"
#include "http/server.h"
#include "shell/file_integrity.h"
#include "tags/tag_csv_backup.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;

// Put in front of a script by step(): $t('x') finds the element whose data-testid is x, or gives
// null while the page has not drawn it.
constexpr const char* kHelpers =
    "const $t = (id) => document.querySelector(`[data-testid=\"${id}\"]`);";

// Runs an embedded main window against a loopback API, with both working in one temporary home.
class SecurityMonitorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string error = tavrix::testing::start_desktop_display();
    if (!error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + error);
    // The default project's database and the settings file, where the check looks for them.
    const auto project = home_.app_data() / "data" / "default_project";
    std::filesystem::create_directories(project);
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a check can read it.
    std::ofstream(home_.app_data() / "config.json") << R"({"language":"ko"})";
    // start() answers with an error text, empty on success. The window is built afterwards because
    // its options need base().
    ASSERT_EQ(api_.start(project / "scada.db"), "");
    window_ = std::make_unique<testing::EmbeddedMainWindow>(testing::EmbeddedWindowOptions{api_.base() + "/api", home_.root()});
    // Registered before the page opens, so the commands are there when it calls them.
    shell::register_integrity_commands(window_->registry(), api_.pool());
    ASSERT_TRUE(window_->open());
  }

  void TearDown() override {
    window_.reset();
    api_.stop();
  }

  // The body may run many times before it reports `line`, so scripts do one action per pass and
  // return early until the page has caught up.
  bool step(const std::string& body, const std::string& line, std::chrono::milliseconds bound = 60s) {
    return window_->until_reported(std::string(kHelpers) + body, line, bound);
  }

  std::string all_reports() const { return window_->all_reports(); }

  tavrix::testing::TempHome home_;
  testing::LoopbackApi api_;
  std::unique_ptr<testing::EmbeddedMainWindow> window_;
};

TEST_F(SecurityMonitorWindowTest, TheIntegrityTableListsTheShellsFiles) {
  ASSERT_TRUE(step(testing::login_seed_script("edit") + " if (" + testing::frame_ready_script("edit") + ") report('frame');", "frame"))
      << all_reports();
  // Each row as the page shows it: state, name, size, fingerprint.
  ASSERT_TRUE(step("const d = $t('security-monitor');"
                   "if (!d) { const item = document.querySelector('.tv-menu-item[data-id=\"tools_security_dashboard\"]');"
                   "  if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"system\"] .tv-menu-title')?.click(); return; }"
                   "const rows = [...d.querySelectorAll('[data-testid=\"security-file\"]')];"
                   "if (rows.length === 0 || $t('security-check').disabled) return;"
                   "for (const r of rows) report('row ' + [...r.querySelectorAll('td')].map((c) => c.textContent.trim()).join('|'));"
                   "report('listed');",
                   "listed"))
      << all_reports();
  // The expected rows come from a direct call on the same folder and pool. A listed file written
  // to between the page's check and this one would differ in size or hash.
  const auto expected = shell::check_file_integrity(home_.app_data(), &api_.pool());
  // An empty list would let the loop below pass without checking a row.
  ASSERT_FALSE(expected.empty());
  for (const auto& file : expected) {
    // Groups the digits in threes: in 45056 a comma falls at i = 2, where three digits remain,
    // giving 45,056. The i > 0 test keeps 512 from becoming ,512.
    const std::string size = [n = std::to_string(file.size)] {
      std::string out;
      for (std::size_t i = 0; i < n.size(); ++i) {
        if (i > 0 && (n.size() - i) % 3 == 0) out += ',';
        out += n[i];
      }
      return out;
    }();
    const std::string state = file.is_ok ? "정상" : "검증 실패";
    EXPECT_TRUE(window_->reports().saw("main: row " + state + "|" + file.file_name + "|" + size + "|" + file.hash)) << file.file_name << "\n" << all_reports();
  }
  // The loop accepts a failed state if the page agrees with it; these two files must pass.
  EXPECT_TRUE(window_->reports().saw_prefix("main: row 정상|scada.db|")) << all_reports();
  EXPECT_TRUE(window_->reports().saw_prefix("main: row 정상|config.json|")) << all_reports();
}

}  // namespace
}  // namespace tavrix::desktop
