// The trend screen's settings in the built application's own window: a change is kept in the
// project database as "trend_map_settings" a second later, and after a reload with the local
// copies gone the screen comes back with them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/app_process.h"
#include "core/app_version.h"
#include "desktop/desktop_fixture.h"
#include "desktop/page_inspector.h"
#include "desktop/page_state.h"
#include "testing/file_text.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop::trend_window {
namespace {

using namespace std::chrono_literals;
using app::testing::AppProcess;
using app::testing::wait_until;
using tavrix::testing::file_text;
using testing::choose_project_script;
using testing::create_project_script;
using testing::free_loopback_port;
using testing::kAppContextScript;
using testing::kPageHelpers;
using testing::PageInspector;

TEST(DesktopTrend, SettingsComeBackFromTheDatabaseAfterAReload) {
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
  std::string main;
  ASSERT_TRUE(wait_until(
      [&] {
        for (const auto& target : inspector.targets())
          if (target.address.find("viewer=true") == std::string::npos) main = target.socket;
        return !main.empty();
      },
      60s))
      << application.output();

  std::string last;
  const auto step = [&](const std::string& body, const std::string& expected, std::chrono::seconds bound = 60s) {
    const std::string script = std::string("(() => { ") + kPageHelpers + kAppContextScript + body + " })()";
    return wait_until([&] { return (last = inspector.evaluate(main, script).value_or("unreachable")) == expected; }, bound);
  };

  ASSERT_TRUE(step("localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
                   "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                   "up"))
      << last << application.output();
  ASSERT_TRUE(step(create_project_script("Plant T"), "created")) << last;
  ASSERT_TRUE(step(choose_project_script("Plant T"), "chosen")) << last;
  const std::string credentials = file_text(home.path() / ".local/share/com.tavrix.scada/initial-credentials.txt");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) << credentials;
  const std::string password = match[1];
  ASSERT_TRUE(step("if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]')) return 'edit';"
                   "const refused = $t('login-error')?.textContent.trim(); if (refused) return 'refused: ' + refused;"
                   "const field = $t('login-password'); if (!field) return '';"
                   "if ($t('login-user').value !== 'admin') { $fill($t('login-user'), 'admin'); return ''; }"
                   "if (field.value !== '" + password + "') { $fill(field, '" + password + "'); return ''; }"
                   "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
                   "edit"))
      << last;

  // Four charts and the day range, chosen as a user does; the database copy is written 1 s
  // after the last change.
  ASSERT_TRUE(step("if (!$t('trend-screen')) { if (location.hash !== '#/edit/trend') location.hash = '#/edit/trend'; return ''; }"
                   "const four = $t('trend-view-4'); const day = $t('trend-range-1d');"
                   "if (!four.classList.contains('active')) { four.click(); return ''; }"
                   "if (!day.classList.contains('active')) { day.click(); window.__changedAt = Date.now(); return ''; }"
                   "return 'chosen';",
                   "chosen"))
      << last;
  ASSERT_TRUE(step("return Date.now() - (window.__changedAt ?? Date.now()) > 2500 ? 'waited' : '';", "waited")) << last;

  // The local copies go; only the database can bring the choice back.
  ASSERT_TRUE(step("if (!sessionStorage.getItem('test_reloaded')) { sessionStorage.setItem('test_reloaded', '1');"
                   "  localStorage.removeItem('trend_viewMode'); localStorage.removeItem('trend_timeRange');"
                   "  sessionStorage.setItem('scada_silent_reload', 'true'); location.reload(); return ''; }"
                   "if (!$t('trend-screen')) { if (location.hash !== '#/edit/trend') location.hash = '#/edit/trend'; return ''; }"
                   "return [$t('trend-view-4').classList.contains('active'), $t('trend-range-1d').classList.contains('active')].join(' ');",
                   "true true"))
      << last;

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop::trend_window
