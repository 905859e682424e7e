// The window's side of what the browser road refuses, in the built application on the private
// display: the window saves. Ctrl+S writes the page list and says so; the edit menu is there and
// no browser notice or refused entry is; the system log reads the shell's log. The page is
// reached through the web engine's remote inspector.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "desktop/app_window_session.h"
#include "testing/file_text.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using tavrix::testing::file_text;

using WindowRoad = testing::AppWindowTest;

TEST_F(WindowRoad, CtrlSWritesThePageListAndTheWindowOffersWhatABrowserCannot) {
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant W")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant W")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
  const fs::path folder = session.home() / "Documents/Tavrix/projects/Plant W";

  // The window's edit frame: the edit menu, no browser notice, no refused entry.
  EXPECT_TRUE(session.step("if (!document.querySelector('.tv-menu[data-menu=\"edit\"]')) return '';"
                           "return $t('road-banner') ? 'banner' : 'edit menu';",
                           "edit menu"))
      << session.last();
  EXPECT_TRUE(session.step("document.querySelector('.tv-menu[data-menu=\"file\"] .tv-menu-title').click();"
                           "const items = [...document.querySelectorAll('.tv-menu-items .tv-menu-item')];"
                           "if (items.length === 0) return '';"
                           "const refused = items.filter((i) => i.getAttribute('aria-disabled') === 'true').length;"
                           "document.querySelector('.tv-menu[data-menu=\"file\"] .tv-menu-title').click();"
                           "return 'refused ' + refused;",
                           "refused 0"))
      << session.last();

  // Ctrl+S: the page list is written and the window says so. The files the project's creation
  // wrote go first, so the key's write is the one seen.
  ASSERT_TRUE(session.step("return app && app.hasUnsavedChanges !== undefined ? 'ready' : '';", "ready")) << session.last();
  std::error_code ec;
  fs::remove(folder / "pages.spg", ec);
  ASSERT_TRUE(session.step("if (!window.__savedByKey) { window.__savedByKey = true; app.setHasUnsavedChanges(true);"
                           "  window.dispatchEvent(new KeyboardEvent('keydown', { key: 's', code: 'KeyS', ctrlKey: true, bubbles: true })); }"
                           "const said = [...document.querySelectorAll('[data-testid=\"toast\"] .tv-toast-message')].map((m) => m.textContent);"
                           "return said.includes('저장되었습니다.') ? 'said' : '';",
                           "said"))
      << session.last();
  EXPECT_TRUE(wait_until([&] { return !file_text(folder / "pages.spg").empty(); }, 30s));
  const auto pages = nlohmann::json::parse(file_text(folder / "pages.spg"), nullptr, false);
  ASSERT_TRUE(pages.is_array() && pages.size() == 1) << file_text(folder / "pages.spg");
  EXPECT_EQ(pages[0].value("name", ""), "새 화면");
  EXPECT_TRUE(session.step("return app.hasUnsavedChanges ? '' : 'saved';", "saved")) << session.last();

  // The system log reads the shell's log: its list or its empty notice, never a failure.
  EXPECT_TRUE(session.step("const log = $t('system-log');"
                           "if (!log) { window.dispatchEvent(new KeyboardEvent('keydown', { key: 'L', code: 'KeyL', ctrlKey: true, shiftKey: true, bubbles: true })); return ''; }"
                           "if ($t('system-log-failed')) return 'failed: ' + $t('system-log-failed').textContent;"
                           "return log.querySelector('.tv-log-entry') || log.textContent.includes('기록된 시스템 로그가 없습니다.') ? 'read' : '';",
                           "read"))
      << session.last();
  EXPECT_TRUE(session.step("if ($t('system-log')) { window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return ''; }"
                           "return 'closed';",
                           "closed"))
      << session.last();

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
