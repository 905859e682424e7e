// Serial point discovery in the built application's own window, in edit mode: the tag manager's
// discovery reads a pymodbus RTU slave behind a socat pty pair, and once it is over the native
// engine stays stopped, as an edit-mode window keeps it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/app_process.h"
#include "core/app_version.h"
#include "desktop/desktop_fixture.h"
#include "desktop/page_inspector.h"
#include "desktop/page_state.h"
#include "devices/modbus/peers.h"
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
using tavrix::testing::file_text;
using testing::choose_project_script;
using testing::create_project_script;
using testing::free_loopback_port;
using testing::kAppContextScript;
using testing::kPageHelpers;
using testing::PageInspector;

constexpr const char* kEngineStarted = "Starting Native Modbus TCP Engine...";

int count_of(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

void keep_screenshot(const std::string& name) {
  Display* x = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  if (x == nullptr) return;
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, DefaultRootWindow(x), &attributes);
  XCloseDisplay(x);
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, attributes.width, attributes.height);
  if (picture == nullptr) return;
  const auto folder = fs::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
  fs::create_directories(folder);
  gdk_pixbuf_save(picture, (folder / name).c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
}

TEST(DesktopDiscovery, SerialDiscoveryInEditModeLeavesTheEngineStopped) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  const std::string display = tavrix::testing::XvfbDisplay::shared().display();
  tavrix::testing::SocatPair line;
  // Holding registers 0 and 1 read as the float 25.
  tavrix::testing::PymodbusRtuPeer slave(line.b(), 9600, "N", 8, 1, R"({"hr":{"0":16840,"1":0,"2":215}})");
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
  ASSERT_TRUE(step(create_project_script("Plant D"), "created")) << last;
  // The serial line as the communication settings hold it, in the project's file.
  const std::string configs = R"({"ui_commType":"rtu","commType":"rtu","rtuConfig":[{"port":")" + line.a() +
                              R"(","baudRate":"9600","dataBits":"8","stopBits":"1","parity":"none","slaveId":"1","interval":"2000"}]})";
  tavrix::testing::write_text(home.path() / "Documents/Tavrix/projects/Plant D/config.scf", configs);
  ASSERT_TRUE(step(choose_project_script("Plant D"), "chosen")) << last;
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

  // The project's database is open now: the back end learns the line, and the frame, which read
  // the communication settings once as it came up, comes up again with the session kept.
  ASSERT_TRUE(step("if (window.__stored) return window.__stored;"
                   "fetch(window.__TAVRIX__.apiBase + '/configs', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                   "  body: JSON.stringify(" + configs + ") }).then((r) => r.json()).then((j) => (window.__stored = j.status));"
                   "return '';",
                   "success"))
      << last;
  ASSERT_TRUE(step("const frame = document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]');"
                   "if (!sessionStorage.getItem('test_reloaded')) { sessionStorage.setItem('test_reloaded', '1');"
                   "  sessionStorage.setItem('scada_silent_reload', 'true'); location.reload(); return ''; }"
                   "return frame ? 'edit again' : '';",
                   "edit again"))
      << last;

  // The tag manager's AO node, then its discovery.
  ASSERT_TRUE(step("if ($t('point-discovery')) return 'open';"
                   "const m = $t('tag-manager'); if (!m) { const s = $t('side-tag'); if (s) s.click(); return s ? 'opening' : 'no side-tag'; }"
                   "const node = m.querySelector('[data-node=\"group_AO\"]'); if (!node) return 'no node';"
                   "if (!node.classList.contains('selected')) { node.click(); return 'choosing'; }"
                   "const b = $btn(m, '실태그 검색(Address)'); if (b) b.click(); return b ? 'clicked' : 'no button';",
                   "open"))
      << last;
  // The window entered edit mode before the search: whatever it did with the engine is done.
  const int started_before = count_of(application.output(), kEngineStarted);

  ASSERT_TRUE(step("const d = $t('point-discovery');"
                   "if (d.querySelectorAll('tr[data-key]').length > 0) return 'found';"
                   "const b = $btn(d, '검색 (DISCOVER)'); if (b && !b.disabled && !window.__searched) { window.__searched = true; b.click(); }"
                   "return '';",
                   "found"))
      << last << application.output();
  const std::string token = std::regex_replace(line.a(), std::regex("[^A-Za-z0-9]"), "");
  EXPECT_TRUE(step("const rows = $t('point-discovery').querySelectorAll('tr[data-key]');"
                   "const first = $t('point-discovery').querySelector('tr[data-key=\"tag_" + token + "_40001\"] .tv-disc-value');"
                   "return rows.length + ' ' + (first ? first.textContent : 'none');",
                   "64 16840.00  F:25"))
      << last;
  keep_screenshot("desktop-discovery-results.png");

  // The engine was stopped for the search and stays stopped: no start since the search began,
  // and the back end never had to pause it.
  const std::string output = application.output();
  EXPECT_EQ(count_of(output, kEngineStarted), started_before) << output;
  EXPECT_EQ(count_of(output, "Restarted polling engine after discovery"), 0) << output;
  EXPECT_NE(output.rfind("Native Engine stopped."), std::string::npos) << output;

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop
