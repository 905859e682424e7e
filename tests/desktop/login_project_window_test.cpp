// The built application on the private display, driven as a user would from its own window: on
// a fresh HOME a project is created in the login screen's project manager, chosen, and the
// administrator logs in with the password of the first start; the current-project pointer names
// that folder; an edit and the save-all shortcut leave the project's eight files in it; the mode
// button opens the viewer on that project and the administrator's logout closes it again.
// The page is reached through the web engine's remote inspector, which the environment turns on.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/app_process.h"
#include "core/app_version.h"
#include "desktop/desktop_fixture.h"
#include "desktop/page_inspector.h"
#include "desktop/page_state.h"
#include "testing/file_text.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/x_windows.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::AppProcess;
using app::testing::wait_until;
using testing::choose_project_script;
using testing::create_project_script;
using testing::free_loopback_port;
using testing::kPageHelpers;
using testing::PageInspector;
using tavrix::testing::file_text;

using testing::kAppContextScript;

std::vector<std::string> titles_of(Display* x, pid_t pid) {
  std::vector<std::string> titles;
  for (const Window window : tavrix::testing::managed_windows_of(x, pid))
    titles.push_back(tavrix::testing::utf8_property(x, window, "_NET_WM_NAME"));
  return titles;
}

int count_of(const std::vector<std::string>& titles, const std::string& title) {
  return static_cast<int>(std::count(titles.begin(), titles.end(), title));
}

TEST(DesktopLoginProject, NewProjectLoginSaveViewerAndLogoutInTheApplicationsWindows) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  const std::string display = tavrix::testing::XvfbDisplay::shared().display();
  tavrix::testing::TempDir home;
  const std::uint16_t inspector_port = free_loopback_port();
  ASSERT_NE(inspector_port, 0);
  AppProcess application(home.path(), {"--child"},
                         {"DISPLAY=" + display, "WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:" + std::to_string(inspector_port)});
  ASSERT_TRUE(application.started());
  const PageInspector inspector(inspector_port);
  Display* x = XOpenDisplay(display.c_str());
  ASSERT_NE(x, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> x_closer(x, XCloseDisplay);

  const auto target_of = [&](bool viewer) -> std::optional<std::string> {
    for (const auto& target : inspector.targets())
      if ((target.address.find("viewer=true") != std::string::npos) == viewer) return target.socket;
    return std::nullopt;
  };
  std::string main;
  ASSERT_TRUE(wait_until([&] { return (main = target_of(false).value_or("")) != ""; }, 60s)) << application.output();

  // Runs the step's script until it answers `expected`; the last answer tells a failure.
  std::string last;
  const auto step = [&](const std::string& target, const std::string& body, const std::string& expected,
                        std::chrono::seconds bound = 60s) {
    const std::string script = std::string("(() => { ") + kPageHelpers + kAppContextScript + body + " })()";
    return wait_until([&] { return (last = inspector.evaluate(target, script).value_or("unreachable")) == expected; }, bound);
  };

  // The login screen, its probe of the back end answered; the release notes count as seen.
  ASSERT_TRUE(step(main,
                   "localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
                   "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                   "up"))
      << last << application.output();

  // A new project from the project manager: the folder is made under Documents.
  ASSERT_TRUE(step(main, create_project_script("Plant A"), "created")) << last;
  const fs::path folder = home.path() / "Documents/Tavrix/projects/Plant A";
  EXPECT_TRUE(fs::is_directory(folder));

  // Chosen in the manager again: the new row is the selected one.
  ASSERT_TRUE(step(main, choose_project_script("Plant A"), "chosen")) << last;

  // The administrator with the password the first start wrote; a desktop login starts in edit.
  const std::string credentials =
      file_text(home.path() / ".local/share/com.tavrix.scada/initial-credentials.txt");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) << credentials;
  const std::string password = match[1];
  ASSERT_TRUE(step(main,
                   "if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]')) return 'edit';"
                   "const refused = $t('login-error')?.textContent.trim(); if (refused) return 'refused: ' + refused;"
                   "const field = $t('login-password'); if (!field) return '';"
                   "if ($t('login-user').value !== 'admin') { $fill($t('login-user'), 'admin'); return ''; }"
                   "if (field.value !== '" + password + "') { $fill(field, '" + password + "'); return ''; }"
                   "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
                   "edit"))
      << last;
  EXPECT_TRUE(step(main, "return $t('project-name').textContent.trim();", "Plant A")) << last;
  // The pointer names the project folder, as the page sent it.
  const fs::path pointer = home.path() / ".local/share/com.tavrix.scada/.last_project";
  EXPECT_TRUE(wait_until([&] { return file_text(pointer) == folder.string(); }, 30s)) << file_text(pointer);

  // An edit (another page becomes the active one), then the save-all shortcut.
  ASSERT_TRUE(step(main,
                   "if (!app) return ''; app.setActivePage('desk-page-2'); app.setHasUnsavedChanges(true);"
                   "return app.hasUnsavedChanges ? 'edited' : '';",
                   "edited"))
      << last;
  ASSERT_TRUE(step(main, "return app && app.activePage === 'desk-page-2' && app.hasUnsavedChanges ? 'unsaved' : '';", "unsaved"))
      << last;
  ASSERT_TRUE(step(main,
                   "if (!app.hasUnsavedChanges) return 'saved';"
                   "if (!window.__saving) { window.__saving = true;"
                   "  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'S', code: 'KeyS', ctrlKey: true, shiftKey: true, bubbles: true })); }"
                   "return '';",
                   "saved"))
      << last;
  const std::vector<std::string> files{"Plant A.proj", "pages.spg",  "state.sst", "wiresheet.sws",
                                       "history.shs",  "report.srp", "tags.stg",  "config.scf"};
  const auto all_written = [&] {
    for (const auto& name : files)
      if (file_text(folder / name).empty()) return false;
    // The edit's state is written after its change.
    return nlohmann::json::parse(file_text(folder / "state.sst"), nullptr, false).value("activePageId", "") == "desk-page-2";
  };
  EXPECT_TRUE(wait_until(all_written, 30s));
  for (const auto& name : files) {
    const auto content = nlohmann::json::parse(file_text(folder / name), nullptr, false);
    EXPECT_FALSE(content.is_discarded()) << name << ": " << file_text(folder / name);
  }
  const auto descriptor = nlohmann::json::parse(file_text(folder / "Plant A.proj"), nullptr, false);
  ASSERT_TRUE(descriptor.is_object()) << file_text(folder / "Plant A.proj");
  EXPECT_EQ(descriptor.value("name", ""), "Plant A");
  EXPECT_EQ(descriptor.value("schemaVersion", 0), 2);
  EXPECT_EQ(descriptor.value("activePageId", ""), "desk-page-2");
  const auto pages = nlohmann::json::parse(file_text(folder / "pages.spg"), nullptr, false);
  ASSERT_TRUE(pages.is_array() && pages.size() == 1) << file_text(folder / "pages.spg");
  EXPECT_EQ(pages[0].value("name", ""), "새 화면");
  EXPECT_EQ(descriptor["pages"], pages);

  // The mode button opens the viewer window, which watches the same project.
  ASSERT_TRUE(step(main,
                   "const b = $t('mode-button'); if (!b || b.textContent.trim() !== '감시모드 실행') return 'no button';"
                   "if (!window.__viewer) { window.__viewer = true; b.click(); } return 'clicked';",
                   "clicked"))
      << last;
  std::string viewer;
  ASSERT_TRUE(wait_until([&] { return (viewer = target_of(true).value_or("")) != ""; }, 60s));
  EXPECT_TRUE(step(viewer,
                   "return document.querySelector('.tv-app[data-mode=\"monitoring\"]') ? $t('project-name')?.textContent.trim() : '';",
                   "Plant A"))
      << last;
  EXPECT_TRUE(wait_until([&] { return count_of(titles_of(x, application.pid()), "Tavrix (감시모드)") == 1; }, 60s));
  EXPECT_EQ(count_of(titles_of(x, application.pid()), "Tavrix (편집모드)"), 1);

  // The administrator's logout from the file menu, confirmed: the main window shows the login
  // screen and the viewer window is gone.
  ASSERT_TRUE(step(main,
                   "if ($t('login-screen')) return 'logged out';"
                   "const d = $t('confirm-dialog');"
                   "if (d) { if (d.textContent.includes('로그아웃하시겠습니까?')) $btn(d, '로그아웃').click(); return ''; }"
                   "const item = document.querySelector('.tv-menu-item[data-id=\"file_logout\"]');"
                   "if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"file\"] .tv-menu-title').click();"
                   "return '';",
                   "logged out"))
      << last;
  EXPECT_TRUE(wait_until([&] { return titles_of(x, application.pid()).size() == 1; }, 60s))
      << ::testing::PrintToString(titles_of(x, application.pid()));

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop
