// The trend screen's settings in the built application's own window: a change is kept in the
// project database as "trend_map_settings" a second later, and after a reload with the local
// copies gone the screen comes back with them.
#include <gtest/gtest.h>

#include <string>

#include "desktop/app_window_session.h"

namespace tavrix::desktop::trend_window {
namespace {

using namespace std::chrono_literals;
using DesktopTrend = testing::AppWindowTest;

TEST_F(DesktopTrend, SettingsComeBackFromTheDatabaseAfterAReload) {
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant T")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant T")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();

  // Four charts and the day range, chosen as a user does; the database copy is written 1 s
  // after the last change.
  ASSERT_TRUE(session.step("if (!$t('trend-screen')) { if (location.hash !== '#/edit/trend') location.hash = '#/edit/trend'; return ''; }"
                           "const four = $t('trend-view-4'); const day = $t('trend-range-1d');"
                           "if (!four.classList.contains('active')) { four.click(); return ''; }"
                           "if (!day.classList.contains('active')) { day.click(); window.__changedAt = Date.now(); return ''; }"
                           "return 'chosen';",
                           "chosen"))
      << session.last();
  ASSERT_TRUE(session.step("return Date.now() - (window.__changedAt ?? Date.now()) > 2500 ? 'waited' : '';", "waited")) << session.last();

  // The local copies go; only the database can bring the choice back.
  ASSERT_TRUE(session.step("if (!sessionStorage.getItem('test_reloaded')) { sessionStorage.setItem('test_reloaded', '1');"
                           "  localStorage.removeItem('trend_viewMode'); localStorage.removeItem('trend_timeRange');"
                           "  sessionStorage.setItem('scada_silent_reload', 'true'); location.reload(); return ''; }"
                           "if (!$t('trend-screen')) { if (location.hash !== '#/edit/trend') location.hash = '#/edit/trend'; return ''; }"
                           "return [$t('trend-view-4').classList.contains('active'), $t('trend-range-1d').classList.contains('active')].join(' ');",
                           "true true"))
      << session.last();

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop::trend_window
