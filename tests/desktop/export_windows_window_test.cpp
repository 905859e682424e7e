// Exports and the dashboards' own windows in the built application's window on the test display:
// the trend's CSV goes through the native save dialog into the file the user names, and a
// notice names that file; the monitoring view's sidebar opens the 3-D twin window and the energy
// dashboard opens itself in a window of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "desktop/app_window_session.h"
#include "testing/file_text.h"

#include "desktop/dialog_keys.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;

// Whether a window of the process has a title holding `part`.
bool has_window_titled(Display* x, pid_t pid, const std::string& part) {
  for (const Window window : tavrix::testing::managed_windows_of(x, pid))
    if (tavrix::testing::utf8_property(x, window, "_NET_WM_NAME").find(part) != std::string::npos) return true;
  return false;
}

using DesktopExports = testing::AppWindowTest;

TEST_F(DesktopExports, TrendCsvGoesThroughTheSaveDialogAndTheDashboardsOpenTheirWindows) {
  testing::AppWindowSession session(testing::default_step_prefix() + testing::kToastRecorder);
  ASSERT_TRUE(session.start({"GTK_USE_PORTAL=0", "GSETTINGS_BACKEND=memory"})) << session.last();
  const pid_t pid = session.application().pid();
  Display* x = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  ASSERT_NE(x, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> x_closer(x, XCloseDisplay);
  const std::set<std::string> app_titles{"Tavrix", "Tavrix (편집모드)", "Tavrix (감시모드)"};

  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant E")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant E")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();

  // The trend's sample demo has rows to write; its CSV asks where to save.
  ASSERT_TRUE(session.step("if (!$t('trend-screen')) { if (location.hash !== '#/edit/trend') location.hash = '#/edit/trend'; return ''; }"
                           "const demo = $t('trend-show-demo'); if (demo) { demo.click(); return ''; }"
                           "const csv = $t('trend-csv'); if (!csv || csv.disabled) return '';"
                           "if (!window.__asked) { window.__asked = true; csv.click(); } return 'asked';",
                           "asked"))
      << session.last();
  const fs::path target = session.home() / "exports" / "trend-demo.csv";
  fs::create_directories(target.parent_path());
  ASSERT_TRUE(tavrix::testing::answer_file_dialog(x, pid, app_titles, target.string())) << "no save dialog";
  ASSERT_TRUE(wait_until([&] { return fs::exists(target) && fs::file_size(target) > 0; }, 30s)) << session.output();
  const std::string text = tavrix::testing::file_text(target);
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("\n"), std::string::npos);
  // Nothing landed in the home folder's root, and the notice names the file written.
  for (const auto& entry : fs::directory_iterator(session.home()))
    EXPECT_FALSE(entry.is_regular_file() && entry.path().extension() == ".csv") << entry.path();
  ASSERT_TRUE(session.step("return JSON.parse(sessionStorage.getItem('test_toasts') || '[]').some((t) => t.includes(" +
                               nlohmann::json(target.string()).dump() + ")) ? 'noticed' : '';",
                           "noticed", 30s))
      << session.last();

  // The monitoring view: its sidebar opens the 3-D twin window.
  ASSERT_TRUE(session.step("if (!window.__viewer) { window.__viewer = true; app.launchViewer(); } return 'asked';", "asked")) << session.last();
  std::string viewer;
  ASSERT_TRUE(wait_until([&] { return !(viewer = session.target_of(true).value_or("")).empty(); }, 60s)) << session.output();
  ASSERT_TRUE(session.step_in(viewer, "const twin = $t('side-twin'); if (!twin) return ''; if (!window.__twin) { window.__twin = true; twin.click(); } return 'clicked';",
                              "clicked"))
      << session.last();
  EXPECT_TRUE(wait_until([&] { return has_window_titled(x, pid, "3D 디지털 트윈 관제"); }, 60s)) << session.output();

  // The energy dashboard, shown in the monitoring view, opens itself in its own window.
  ASSERT_TRUE(session.step_in(viewer, "if (localStorage.getItem('scada_bems_enabled') !== 'true') { localStorage.setItem('scada_bems_enabled', 'true'); location.reload(); return ''; }"
                              "if (!$t('bems-dashboard')) { if (location.hash !== '#/monitor/bems') location.hash = '#/monitor/bems'; return ''; }"
                              "if (!window.__bems) { window.__bems = true; $t('bems-open-window').click(); } return 'clicked';",
                              "clicked"))
      << session.last();
  EXPECT_TRUE(wait_until([&] { return has_window_titled(x, pid, "BEMS 에너지 대시보드"); }, 60s)) << session.output();

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
