// Alarms in the built application's own windows: a rule saved in the rule editor is raised by
// the engine once the tag is driven over it; the ticker and the pop-out show it at local time;
// the history holds one row, acknowledged from the pop-out and cleared once by the main window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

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
  const auto folder = fs::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
  fs::create_directories(folder);
  gdk_pixbuf_save(picture, (folder / name).c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
}

// The history rows as the shell's own command answers them, as JSON text once they are read.
constexpr const char* kHistoryScript =
    "if (window.__rows === undefined) { window.__rows = null;"
    "  window.__TAVRIX__.core.invoke('get_alarm_history_logs', { limit: 1000, offset: 0 })"
    "    .then((r) => (window.__rows = JSON.stringify(r)), (e) => (window.__rows = 'error ' + e)); }"
    "const rows = window.__rows; if (rows === null) return ''; delete window.__rows; return rows;";

TEST(DesktopAlarms, ARuleSavedInTheEditorIsRaisedAckedAndClearedOnceAtLocalTime) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  const std::string display = tavrix::testing::XvfbDisplay::shared().display();
  tavrix::testing::TempDir home;
  const std::uint16_t inspector_port = free_loopback_port();
  ASSERT_NE(inspector_port, 0);
  // A zone nine hours from UTC: a UTC time shown as it came would be plainly wrong.
  AppProcess application(home.path(), {"--child"},
                         {"DISPLAY=" + display, "TZ=Asia/Seoul",
                          "WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:" + std::to_string(inspector_port)});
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
  const auto step_in = [&](const std::string& target, const std::string& body, const std::string& expected,
                           std::chrono::seconds bound = 60s) {
    const std::string script = std::string("(() => { ") + kPageHelpers + kAppContextScript + body + " })()";
    return wait_until([&] { return (last = inspector.evaluate(target, script).value_or("unreachable")) == expected; }, bound);
  };
  const auto step = [&](const std::string& body, const std::string& expected, std::chrono::seconds bound = 60s) {
    return step_in(main, body, expected, bound);
  };
  const auto history = [&]() -> nlohmann::json {
    std::string rows;
    wait_until([&] { return !(rows = inspector.evaluate(main, std::string("(() => { ") + kHistoryScript + " })()").value_or("")).empty(); }, 30s);
    return nlohmann::json::parse(rows, nullptr, false);
  };

  ASSERT_TRUE(step("localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
                   "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                   "up"))
      << last << application.output();
  ASSERT_TRUE(step(create_project_script("Plant A"), "created")) << last;
  ASSERT_TRUE(step(choose_project_script("Plant A"), "chosen")) << last;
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

  // The watched tag, in the project's database.
  ASSERT_TRUE(step("if (window.__tag) return window.__tag;"
                   "fetch(window.__TAVRIX__.apiBase + '/tags', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                   "  body: JSON.stringify({ tags: [{ id: 'BOILER_T', name: 'Boiler Temp', type: 'AI', address: 'AI:virtual', value: '10' }] }) })"
                   "  .then((r) => r.json()).then((j) => (window.__tag = j.status), (e) => (window.__tag = 'error ' + e));"
                   "return '';",
                   "success"))
      << last;

  // The rule, entered with the tag's name, saved through the project's files.
  ASSERT_TRUE(step("if ($t('alarm-rule-editor')) return 'open'; app.poller.fetchTagsManually?.(); $t('side-alarm')?.click(); return '';", "open"))
      << last;
  ASSERT_TRUE(step("const e = $t('alarm-rule-editor');"
                   "if (!e.querySelector('[data-testid=alarm-form]')) { $t('alarm-add').click(); return ''; }"
                   "const set = (id, v) => { const el = $t(id); if (el.value !== v) $fill(el, v); };"
                   "const choose = (id, v) => { const el = $t(id); if (el.value !== v) {"
                   "  Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, v);"
                   "  el.dispatchEvent(new Event('change', { bubbles: true })); } };"
                   "set('alarm-name', 'Boiler high'); set('alarm-tag', 'Boiler Temp'); choose('alarm-condition', '>');"
                   "choose('alarm-threshold-choice', 'typed'); const th = $t('alarm-threshold'); if (!th) return '';"
                   "set('alarm-threshold', '30');"
                   "return $t('alarm-preview-line').textContent;",
                   "[위험] Boiler Temp > 30 → Boiler high 발생"))
      << last;
  keep_screenshot("desktop-alarm-rule-editor.png");
  ASSERT_TRUE(step("if (!$t('alarm-rule-editor')) return 'closed'; if (!window.__saved) { window.__saved = true; $t('alarm-save-close').click(); } return '';",
                   "closed"))
      << last;
  const fs::path rules_file = home.path() / "Documents/Tavrix/projects/Plant A/alarms.alrm";
  ASSERT_TRUE(wait_until([&] { return fs::exists(rules_file); }, 10s));
  const nlohmann::json rules = nlohmann::json::parse(file_text(rules_file));
  ASSERT_EQ(rules.size(), 1u) << rules.dump();
  EXPECT_EQ(rules[0]["tagName"], "BOILER_T");
  EXPECT_TRUE(rules[0]["soundDuration"].is_number_unsigned());

  // The monitoring view (the viewer window an edit-mode window opens) runs the ticker; the
  // main window stays the one that writes the history.
  ASSERT_TRUE(step("if (!window.__viewer) { window.__viewer = true; app.launchViewer(); } return 'asked';", "asked")) << last;
  std::string viewer;
  ASSERT_TRUE(wait_until(
      [&] {
        for (const auto& target : inspector.targets())
          if (target.address.find("viewer=true") != std::string::npos) viewer = target.socket;
        return !viewer.empty();
      },
      60s))
      << application.output();
  ASSERT_TRUE(step_in(viewer, "return document.querySelector('.tv-app[data-mode=\"monitoring\"] [data-testid=status-bar]') ? 'monitoring' : '';",
                      "monitoring"))
      << last;
  ASSERT_TRUE(step("if (window.__driven) return window.__driven;"
                   "fetch(window.__TAVRIX__.apiBase + '/control-feedback', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                   "  body: JSON.stringify({ type: 'AI', id: 'BOILER_T', value: 50 }) })"
                   "  .then((r) => r.json()).then((j) => (window.__driven = j.status), (e) => (window.__driven = 'error ' + e));"
                   "return '';",
                   "success"))
      << last;
  // The ticker's time is the local time of the raise (within a minute of the page's clock).
  ASSERT_TRUE(step_in(viewer, "const t = $t('alarm-ticker-time'); if (!t) return '';"
                   "const m = /^\\((\\d\\d):(\\d\\d):(\\d\\d)\\)$/.exec(t.textContent); if (!m) return 'odd ' + t.textContent;"
                   "const now = new Date(); const at = new Date(now); at.setHours(+m[1], +m[2], +m[3]);"
                   "const off = Math.abs(now - at); return off < 60000 || off > 86340000 ? 'local' : 'off ' + t.textContent + ' at ' + now;",
                   "local"))
      << last;
  nlohmann::json rows = history();
  ASSERT_TRUE(rows.is_array() && rows.size() == 1) << rows.dump();
  EXPECT_EQ(rows[0]["tag_id"], "BOILER_T");
  EXPECT_EQ(rows[0]["status"], "Active");
  EXPECT_EQ(rows[0]["ack"], false);

  // The pop-out: the alarm in its current tab; acknowledged there, the main window marks the row.
  ASSERT_TRUE(step("window.__TAVRIX__.core.invoke('open_alarm_window', {}); return 'asked';", "asked")) << last;
  std::string popout;
  ASSERT_TRUE(wait_until(
      [&] {
        for (const auto& target : inspector.targets())
          if (target.socket != main &&
              inspector.evaluate(target.socket, "document.querySelector('[data-testid=alarm-popout]') ? 'yes' : 'no'").value_or("") == "yes")
            popout = target.socket;
        return !popout.empty();
      },
      60s));
  ASSERT_TRUE(step_in(popout, "const r = document.querySelector('[data-testid=alarm-row]'); if (!r) return '';"
                              "if (!r.textContent.includes('Boiler high 발생')) return 'other ' + r.textContent;"
                              "return /^\\d{4}\\. \\d{2}\\. \\d{2}\\. \\d{2}:\\d{2}:\\d{2}$/.test($t('alarm-row-time').textContent) ? 'row' : 'odd ' + r.textContent;",
                      "row"))
      << last;
  keep_screenshot("desktop-alarm-popout.png");
  ASSERT_TRUE(step_in(popout, "const b = $t('alarm-row-ack'); if (b) b.click(); return 'clicked';", "clicked")) << last;
  ASSERT_TRUE(wait_until([&] { rows = history(); return rows.is_array() && rows.size() == 1 && rows[0]["ack"] == true; }, 30s)) << rows.dump();
  ASSERT_TRUE(step("if (!$t('alarm-history')) window.dispatchEvent(new Event('scada-open-alarm-history'));"
                   "const r = document.querySelector('[data-testid=alarm-history] [data-testid=alarm-row]');"
                   "return r ? r.dataset.acked : '';",
                   "true"))
      << last;

  // The database tab: the engine's UTC start time shown at local time, nine hours on.
  const std::string start = rows[0]["start_time"];
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(start, parts, std::regex(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.\d{9})"))) << start;
  ASSERT_TRUE(step_in(popout,
                      "const c = document.querySelector('[data-testid=alarm-row-cleared]') && $t('alarm-row-time'); if (!c) { if (!window.__dbTab) { window.__dbTab = true; $t('alarm-tab-db').click(); } return ''; }"
                      "const d = new Date(Date.UTC(" + std::string(parts[1]) + ", " + std::string(parts[2]) + " - 1, " + std::string(parts[3]) + ", " +
                          std::string(parts[4]) + ", " + std::string(parts[5]) + ", " + std::string(parts[6]) + ") + 9 * 3600000);"
                      "const want = d.toISOString().slice(0, 19).replace('T', ' ');"
                      "return c.textContent === want ? 'local' : c.textContent + ' vs ' + want;",
                      "local"))
      << last;
  keep_screenshot("desktop-alarm-popout-db.png");

  // The history of the monitoring view, once the pop-out is closed: it followed the ack too.
  ASSERT_TRUE(step_in(popout, "window.__TAVRIX__.core.invoke('close_window', {}); return 'closing';", "closing")) << last;
  ASSERT_TRUE(step_in(viewer, "if (!$t('alarm-history')) window.dispatchEvent(new Event('scada-open-alarm-history'));"
                              "const r = document.querySelector('[data-testid=alarm-history] [data-testid=alarm-row]');"
                              "return r ? r.dataset.acked : '';",
                      "true"))
      << last;
  keep_screenshot("desktop-alarm-history.png");

  // Cleared: the main window fills the end time, once.
  ASSERT_TRUE(step("if (window.__cleared) return window.__cleared;"
                   "fetch(window.__TAVRIX__.apiBase + '/control-feedback', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                   "  body: JSON.stringify({ type: 'AI', id: 'BOILER_T', value: 10 }) })"
                   "  .then((r) => r.json()).then((j) => (window.__cleared = j.status), (e) => (window.__cleared = 'error ' + e));"
                   "return '';",
                   "success"))
      << last;
  ASSERT_TRUE(wait_until([&] { rows = history(); return rows.is_array() && rows.size() == 1 && !rows[0]["end_time"].get<std::string>().empty(); }, 30s))
      << rows.dump();
  EXPECT_EQ(rows[0]["status"], "Cleared");
  EXPECT_EQ(rows[0]["ack"], true);
  EXPECT_EQ(rows.size(), 1u);

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop
