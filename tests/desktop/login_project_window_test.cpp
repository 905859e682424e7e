// The built application on the private display, driven as a user would from its own window: on
// a fresh HOME a project is created in the login screen's project manager, chosen, and the
// administrator logs in with the password of the first start; the current-project pointer names
// that folder; an edit and the save-all shortcut leave the project's eight files in it; the mode
// button opens the viewer on that project and the administrator's logout closes it again.
// The page is reached through the web engine's remote inspector, which the environment turns on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "desktop/app_window_session.h"
#include "testing/file_text.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/x_windows.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using tavrix::testing::file_text;

std::vector<std::string> titles_of(Display* x, pid_t pid) {
  std::vector<std::string> titles;
  for (const Window window : tavrix::testing::managed_windows_of(x, pid))
    titles.push_back(tavrix::testing::utf8_property(x, window, "_NET_WM_NAME"));
  return titles;
}

int count_of(const std::vector<std::string>& titles, const std::string& title) {
  return static_cast<int>(std::count(titles.begin(), titles.end(), title));
}

using DesktopLoginProject = testing::AppWindowTest;

TEST_F(DesktopLoginProject, NewProjectLoginSaveViewerAndLogoutInTheApplicationsWindows) {
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  const pid_t pid = session.application().pid();
  Display* x = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  ASSERT_NE(x, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> x_closer(x, XCloseDisplay);
  ASSERT_TRUE(session.wait_for_main()) << session.output();

  // The login screen, its probe of the back end answered; the release notes count as seen.
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();

  // A new project from the project manager: the folder is made under Documents.
  ASSERT_TRUE(session.create_project("Plant A")) << session.last();
  const fs::path folder = session.home() / "Documents/Tavrix/projects/Plant A";
  EXPECT_TRUE(fs::is_directory(folder));

  // Chosen in the manager again: the new row is the selected one.
  ASSERT_TRUE(session.choose_project("Plant A")) << session.last();

  // The administrator with the password the first start wrote; a desktop login starts in edit.
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
  EXPECT_TRUE(session.step("return $t('project-name').textContent.trim();", "Plant A")) << session.last();
  // The pointer names the project folder, as the page sent it.
  const fs::path pointer = session.home() / ".local/share/com.tavrix.scada/.last_project";
  EXPECT_TRUE(wait_until([&] { return file_text(pointer) == folder.string(); }, 30s)) << file_text(pointer);

  // The project's files read (the workspace leaves its loading state): a read that lands after the
  // edit below would put the project's own active page back.
  ASSERT_TRUE(session.step("return $t('page-workspace') || $t('no-pages') ? 'loaded' : '';", "loaded")) << session.last();
  // An edit (another page becomes the active one), then the save-all shortcut.
  ASSERT_TRUE(session.step("if (!app) return ''; app.setActivePage('desk-page-2'); app.setHasUnsavedChanges(true);"
                           "return app.hasUnsavedChanges ? 'edited' : '';",
                           "edited"))
      << session.last();
  // The autosave may already have written the change (it clears the flag), so only the edit is
  // checked here; the save below and the files show the rest.
  ASSERT_TRUE(session.step("return app && app.activePage === 'desk-page-2' ? 'unsaved' : '';", "unsaved")) << session.last();
  ASSERT_TRUE(session.step("if (!app.hasUnsavedChanges) return 'saved';"
                           "if (!window.__saving) { window.__saving = true;"
                           "  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'S', code: 'KeyS', ctrlKey: true, shiftKey: true, bubbles: true })); }"
                           "return '';",
                           "saved"))
      << session.last();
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
  ASSERT_TRUE(session.step("const b = $t('mode-button'); if (!b || b.textContent.trim() !== '감시모드 실행') return 'no button';"
                           "if (!window.__viewer) { window.__viewer = true; b.click(); } return 'clicked';",
                           "clicked"))
      << session.last();
  std::string viewer;
  ASSERT_TRUE(wait_until([&] { return (viewer = session.target_of(true).value_or("")) != ""; }, 60s));
  EXPECT_TRUE(session.step_in(viewer,
                              "return document.querySelector('.tv-app[data-mode=\"monitoring\"]') ? $t('project-name')?.textContent.trim() : '';",
                              "Plant A"))
      << session.last();
  EXPECT_TRUE(wait_until([&] { return count_of(titles_of(x, pid), "Tavrix (감시모드)") == 1; }, 60s));
  EXPECT_EQ(count_of(titles_of(x, pid), "Tavrix (편집모드)"), 1);

  // The administrator's logout from the file menu, confirmed: the main window shows the login
  // screen and the viewer window is gone.
  ASSERT_TRUE(session.log_out()) << session.last();
  EXPECT_TRUE(wait_until([&] { return titles_of(x, pid).size() == 1; }, 60s))
      << ::testing::PrintToString(titles_of(x, pid));

  EXPECT_EQ(session.finish(), 0) << session.output();
}

TEST_F(DesktopLoginProject, TheLoginScreenStartsAtTheLastProjectFollowsANewOneAndDropsAStaleError) {
  {
    // A project folder the back end opened last, which this window's storage has never seen.
    testing::AppWindowSession session;
    const fs::path folder = session.home() / "Documents/Tavrix/projects/Plant L";
    fs::create_directories(folder);
    fs::create_directories(session.app_data());
    // The pointer and its copy, as a login writes them.
    std::ofstream(session.app_data() / ".last_project") << folder.string();
    std::ofstream(session.home() / "Documents/Tavrix/.last_project") << folder.string();
    ASSERT_TRUE(session.start()) << session.last();
    ASSERT_TRUE(session.wait_for_main()) << session.output();
    ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
    EXPECT_TRUE(session.step("return $t('login-project').textContent.trim();", "Plant L")) << session.last();
    // Before a login the title names the mode a desktop login starts in, never monitoring.
    EXPECT_TRUE(session.step("return document.title;", "Tavrix (편집모드)")) << session.last();
    EXPECT_EQ(session.finish(), 0) << session.output();
  }
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  // No project yet: the login asks for one.
  ASSERT_TRUE(session.step("const e = $t('login-error').textContent.trim(); if (e) return e;"
                           "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
                           "프로젝트를 선택해주세요."))
      << session.last();
  // A project created in the manager is the login's project, and the request is gone.
  ASSERT_TRUE(session.create_project("Plant N")) << session.last();
  EXPECT_TRUE(session.step("return $t('project-manager') || $t('new-project-dialog') ? '' :"
                           "  $t('login-project').textContent.trim() + '|' + $t('login-error').textContent.trim();",
                           "Plant N|"))
      << session.last();
  ASSERT_TRUE(session.step("window.__submitted = false; return 'reset';", "reset")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
  ASSERT_TRUE(session.log_out()) << session.last();
  EXPECT_EQ(session.finish(), 0) << session.output();

  // The next start of the same user starts at that project.
  ASSERT_TRUE(session.start()) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  EXPECT_TRUE(session.step("return $t('login-project').textContent.trim();", "Plant N")) << session.last();
  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
