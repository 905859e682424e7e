// Serial point discovery in the built application's own window, in edit mode: the tag manager's
// discovery reads a pymodbus RTU slave behind a socat pty pair, and once it is over the native
// engine stays stopped, as an edit-mode window keeps it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "desktop/app_window_session.h"
#include "desktop/screenshot.h"
#include "devices/modbus/peers.h"
#include "testing/file_text.h"

namespace tavrix::desktop {
namespace {

using tavrix::testing::keep_screenshot;

constexpr const char* kEngineStarted = "Starting Native Modbus TCP Engine...";

int count_of(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

using DesktopDiscovery = testing::AppWindowTest;

TEST_F(DesktopDiscovery, SerialDiscoveryInEditModeLeavesTheEngineStopped) {
  tavrix::testing::SocatPair line;
  // Holding registers 0 and 1 read as the float 25.
  tavrix::testing::PymodbusRtuPeer slave(line.b(), 9600, "N", 8, 1, R"({"hr":{"0":16840,"1":0,"2":215}})");
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start()) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();

  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant D")) << session.last();
  // The serial line as the communication settings hold it, in the project's file.
  const std::string configs = R"({"ui_commType":"rtu","commType":"rtu","rtuConfig":[{"port":")" + line.a() +
                              R"(","baudRate":"9600","dataBits":"8","stopBits":"1","parity":"none","slaveId":"1","interval":"2000"}]})";
  tavrix::testing::write_text(session.home() / "Documents/Tavrix/projects/Plant D/config.scf", configs);
  ASSERT_TRUE(session.choose_project("Plant D")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();

  // The project's database is open now: the back end learns the line, and the frame, which read
  // the communication settings once as it came up, comes up again with the session kept.
  ASSERT_TRUE(session.step("if (window.__stored) return window.__stored;"
                           "fetch(window.__TAVRIX__.apiBase + '/configs', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                           "  body: JSON.stringify(" + configs + ") }).then((r) => r.json()).then((j) => (window.__stored = j.status));"
                           "return '';",
                           "success"))
      << session.last();
  ASSERT_TRUE(session.step("const frame = document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]');"
                           "if (!sessionStorage.getItem('test_reloaded')) { sessionStorage.setItem('test_reloaded', '1');"
                           "  sessionStorage.setItem('scada_silent_reload', 'true'); location.reload(); return ''; }"
                           "return frame ? 'edit again' : '';",
                           "edit again"))
      << session.last();

  // The tag manager's AO node, then its discovery.
  ASSERT_TRUE(session.step("if ($t('point-discovery')) return 'open';"
                           "const m = $t('tag-manager'); if (!m) { const s = $t('side-tag'); if (s) s.click(); return s ? 'opening' : 'no side-tag'; }"
                           "const node = m.querySelector('[data-node=\"group_AO\"]'); if (!node) return 'no node';"
                           "if (!node.classList.contains('selected')) { node.click(); return 'choosing'; }"
                           "const b = $btn(m, '실태그 검색(Address)'); if (b) b.click(); return b ? 'clicked' : 'no button';",
                           "open"))
      << session.last();
  // The window entered edit mode before the search: whatever it did with the engine is done.
  const int started_before = count_of(session.output(), kEngineStarted);

  ASSERT_TRUE(session.step("const d = $t('point-discovery');"
                           "if (d.querySelectorAll('tr[data-key]').length > 0) return 'found';"
                           "const b = $btn(d, '검색 (DISCOVER)'); if (b && !b.disabled && !window.__searched) { window.__searched = true; b.click(); }"
                           "return '';",
                           "found"))
      << session.last() << session.output();
  const std::string token = std::regex_replace(line.a(), std::regex("[^A-Za-z0-9]"), "");
  EXPECT_TRUE(session.step("const rows = $t('point-discovery').querySelectorAll('tr[data-key]');"
                           "const first = $t('point-discovery').querySelector('tr[data-key=\"tag_" + token + "_40001\"] .tv-disc-value');"
                           "return rows.length + ' ' + (first ? first.textContent : 'none');",
                           "64 16840.00  F:25"))
      << session.last();
  keep_screenshot("desktop-discovery-results.png");

  // The engine was stopped for the search and stays stopped: no start since the search began,
  // and the back end never had to pause it.
  const std::string output = session.output();
  EXPECT_EQ(count_of(output, kEngineStarted), started_before) << output;
  EXPECT_EQ(count_of(output, "Restarted polling engine after discovery"), 0) << output;
  EXPECT_NE(output.rfind("Native Engine stopped."), std::string::npos) << output;

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
