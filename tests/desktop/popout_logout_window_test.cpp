// The energy and 3-D pop-outs in the built application's windows: opened through their shell
// commands from the logged-in main window, both are gone once the main window logs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop/app_window_session.h"
#include "desktop/screenshot.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/x_windows.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;
using app::testing::wait_until;
using tavrix::testing::keep_screenshot;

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

using DesktopPopoutLogout = testing::AppWindowTest;

TEST_F(DesktopPopoutLogout, EnergyAndTwinPopoutsCloseWhenTheMainWindowLogsOut) {
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  const pid_t pid = session.application().pid();
  Display* x = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  ASSERT_NE(x, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> x_closer(x, XCloseDisplay);
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  const std::string main = session.main();

  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant A")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant A")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();

  // Both pop-outs through their commands; each shows its own view.
  ASSERT_TRUE(session.step("if (!window.__opened) { window.__opened = true;"
                           "  window.__TAVRIX__.core.invoke('open_bems_window', {}); window.__TAVRIX__.core.invoke('open_3d_window', {}); }"
                           "return 'asked';",
                           "asked"))
      << session.last();
  const auto target_showing = [&](const std::string& view) {
    for (const auto& target : session.inspector().targets())
      if (target.socket != main &&
          session.inspector().evaluate(target.socket, "document.querySelector('[data-view=\"" + view + "\"]') ? 'yes' : 'no'").value_or("") == "yes")
        return target.socket;
    return std::string();
  };
  std::string energy;
  std::string twin;
  ASSERT_TRUE(wait_until([&] { return !(energy = target_showing("bems")).empty(); }, 60s)) << session.output();
  ASSERT_TRUE(wait_until([&] { return !(twin = target_showing("3d")).empty(); }, 60s)) << session.output();
  EXPECT_NE(energy, twin);
  ASSERT_TRUE(wait_until([&] { return titles_of(x, pid).size() == 3; }, 60s))
      << ::testing::PrintToString(titles_of(x, pid));
  const auto titles = titles_of(x, pid);
  EXPECT_TRUE(has_title_ending(titles, " BEMS 에너지 대시보드")) << ::testing::PrintToString(titles);
  EXPECT_TRUE(has_title_ending(titles, " 3D 디지털 트윈 관제")) << ::testing::PrintToString(titles);
  // The twin's first frames or its no-WebGL note, whichever this display's engine gives.
  EXPECT_TRUE(session.step_in(twin, "return $t('twin-scene') || $t('twin-no-webgl') ? 'shown' : '';", "shown")) << session.last();
  keep_screenshot("desktop-popouts.png");

  // The logout from the file menu, confirmed: the main window shows the login screen, and the
  // broadcast it sends closes both pop-outs.
  ASSERT_TRUE(session.log_out()) << session.last();
  EXPECT_TRUE(wait_until([&] { return titles_of(x, pid).size() == 1; }, 60s))
      << ::testing::PrintToString(titles_of(x, pid));
  EXPECT_FALSE(has_title_ending(titles_of(x, pid), " 3D 디지털 트윈 관제"));
  EXPECT_FALSE(has_title_ending(titles_of(x, pid), " BEMS 에너지 대시보드"));

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
