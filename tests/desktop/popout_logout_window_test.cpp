// The energy and 3-D pop-outs in the built application's windows: opened through their shell
// commands from the logged-in main window, both are gone once the main window logs out.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <memory>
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

void keep_screenshot(const std::string& name) {
  Display* x = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  if (x == nullptr) return;
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, DefaultRootWindow(x), &attributes);
  XCloseDisplay(x);
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, attributes.width, attributes.height);
  if (picture == nullptr) return;
  const auto folder = std::filesystem::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
  std::filesystem::create_directories(folder);
  gdk_pixbuf_save(picture, (folder / name).c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
}

std::vector<std::string> titles_of(Display* x, pid_t pid) {
  std::vector<std::string> titles;
  for (const Window window : tavrix::testing::managed_windows_of(x, pid))
    titles.push_back(tavrix::testing::utf8_property(x, window, "_NET_WM_NAME"));
  return titles;
}

bool has_title_ending(const std::vector<std::string>& titles, const std::string& suffix) {
  return std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
    return title.size() >= suffix.size() && title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0;
  });
}

TEST(DesktopPopoutLogout, EnergyAndTwinPopoutsCloseWhenTheMainWindowLogsOut) {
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

  std::string main;
  ASSERT_TRUE(wait_until(
      [&] {
        for (const auto& target : inspector.targets()) main = target.socket;
        return !main.empty();
      },
      60s))
      << application.output();

  std::string last;
  const auto step = [&](const std::string& target, const std::string& body, const std::string& expected,
                        std::chrono::seconds bound = 60s) {
    const std::string script = std::string("(() => { ") + kPageHelpers + kAppContextScript + body + " })()";
    return wait_until([&] { return (last = inspector.evaluate(target, script).value_or("unreachable")) == expected; }, bound);
  };

  ASSERT_TRUE(step(main,
                   "localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
                   "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                   "up"))
      << last << application.output();
  ASSERT_TRUE(step(main, create_project_script("Plant A"), "created")) << last;
  ASSERT_TRUE(step(main, choose_project_script("Plant A"), "chosen")) << last;
  const std::string credentials = file_text(home.path() / ".local/share/com.tavrix.scada/initial-credentials.txt");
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

  // Both pop-outs through their commands; each shows its own view.
  ASSERT_TRUE(step(main,
                   "if (!window.__opened) { window.__opened = true;"
                   "  window.__TAVRIX__.core.invoke('open_bems_window', {}); window.__TAVRIX__.core.invoke('open_3d_window', {}); }"
                   "return 'asked';",
                   "asked"))
      << last;
  const auto target_showing = [&](const std::string& view) {
    for (const auto& target : inspector.targets())
      if (target.socket != main &&
          inspector.evaluate(target.socket, "document.querySelector('[data-view=\"" + view + "\"]') ? 'yes' : 'no'").value_or("") == "yes")
        return target.socket;
    return std::string();
  };
  std::string energy;
  std::string twin;
  ASSERT_TRUE(wait_until([&] { return !(energy = target_showing("bems")).empty(); }, 60s)) << application.output();
  ASSERT_TRUE(wait_until([&] { return !(twin = target_showing("3d")).empty(); }, 60s)) << application.output();
  EXPECT_NE(energy, twin);
  ASSERT_TRUE(wait_until([&] { return titles_of(x, application.pid()).size() == 3; }, 60s))
      << ::testing::PrintToString(titles_of(x, application.pid()));
  const auto titles = titles_of(x, application.pid());
  EXPECT_TRUE(has_title_ending(titles, " BEMS 에너지 대시보드")) << ::testing::PrintToString(titles);
  EXPECT_TRUE(has_title_ending(titles, " 3D 디지털 트윈 관제")) << ::testing::PrintToString(titles);
  // The twin's first frames or its no-WebGL note, whichever this display's engine gives.
  EXPECT_TRUE(step(twin, "return $t('twin-scene') || $t('twin-no-webgl') ? 'shown' : '';", "shown")) << last;
  keep_screenshot("desktop-popouts.png");

  // The logout from the file menu, confirmed: the main window shows the login screen, and the
  // broadcast it sends closes both pop-outs.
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
  EXPECT_FALSE(has_title_ending(titles_of(x, application.pid()), " 3D 디지털 트윈 관제"));
  EXPECT_FALSE(has_title_ending(titles_of(x, application.pid()), " BEMS 에너지 대시보드"));

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop
