// Alarms in the built application's own windows: a rule saved in the rule editor is raised by
// the engine once the tag is driven over it; the ticker and the pop-out show it at local time;
// the history holds one row, acknowledged from the pop-out and cleared once by the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/app_window_session.h"
#include "desktop/screenshot.h"
#include "testing/file_text.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using tavrix::testing::file_text;
using tavrix::testing::keep_screenshot;

// The history rows as the shell's own command answers them, as JSON text once they are read.
constexpr const char* kHistoryScript =
    "if (window.__rows === undefined) { window.__rows = null;"
    "  window.__TAVRIX__.core.invoke('get_alarm_history_logs', { limit: 1000, offset: 0 })"
    "    .then((r) => (window.__rows = JSON.stringify(r)), (e) => (window.__rows = 'error ' + e)); }"
    "const rows = window.__rows; if (rows === null) return ''; delete window.__rows; return rows;";

using DesktopAlarms = testing::AppWindowTest;

TEST_F(DesktopAlarms, ARuleSavedInTheEditorIsRaisedAckedAndClearedOnceAtLocalTime) {
  testing::AppWindowSession session;
  // A zone nine hours from UTC: a UTC time shown as it came would be plainly wrong.
  ASSERT_TRUE(session.start({"TZ=Asia/Seoul"})) << session.last();
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  const auto history = [&]() -> nlohmann::json {
    std::string rows;
    wait_until([&] { return !(rows = session.inspector().evaluate(session.main(), std::string("(() => { ") + kHistoryScript + " })()").value_or("")).empty(); }, 30s);
    return nlohmann::json::parse(rows, nullptr, false);
  };

  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant A")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant A")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();

  // The watched tag, in the project's database.
  ASSERT_TRUE(session.step("if (window.__tag) return window.__tag;"
                           "fetch(window.__TAVRIX__.apiBase + '/tags', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                           "  body: JSON.stringify({ tags: [{ id: 'BOILER_T', name: 'Boiler Temp', type: 'AI', address: 'AI:virtual', value: '10' }] }) })"
                           "  .then((r) => r.json()).then((j) => (window.__tag = j.status), (e) => (window.__tag = 'error ' + e));"
                           "return '';",
                           "success"))
      << session.last();

  // The rule, entered with the tag's name, saved through the project's files.
  ASSERT_TRUE(session.step("if ($t('alarm-rule-editor')) return 'open'; app.poller.fetchTagsManually?.(); $t('side-alarm')?.click(); return '';", "open"))
      << session.last();
  ASSERT_TRUE(session.step("const e = $t('alarm-rule-editor');"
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
      << session.last();
  keep_screenshot("desktop-alarm-rule-editor.png");
  ASSERT_TRUE(session.step("if (!$t('alarm-rule-editor')) return 'closed'; if (!window.__saved) { window.__saved = true; $t('alarm-save-close').click(); } return '';",
                           "closed"))
      << session.last();
  const fs::path rules_file = session.home() / "Documents/Tavrix/projects/Plant A/alarms.alrm";
  ASSERT_TRUE(wait_until([&] { return fs::exists(rules_file); }, 10s));
  const nlohmann::json rules = nlohmann::json::parse(file_text(rules_file));
  ASSERT_EQ(rules.size(), 1u) << rules.dump();
  EXPECT_EQ(rules[0]["tagName"], "BOILER_T");
  EXPECT_TRUE(rules[0]["soundDuration"].is_number_unsigned());

  // The monitoring view (the viewer window an edit-mode window opens) runs the ticker; the
  // main window stays the one that writes the history.
  ASSERT_TRUE(session.step("if (!window.__viewer) { window.__viewer = true; app.launchViewer(); } return 'asked';", "asked")) << session.last();
  std::string viewer;
  ASSERT_TRUE(wait_until([&] { return !(viewer = session.target_of(true).value_or("")).empty(); }, 60s)) << session.output();
  ASSERT_TRUE(session.step_in(viewer, "return document.querySelector('.tv-app[data-mode=\"monitoring\"] [data-testid=status-bar]') ? 'monitoring' : '';",
                              "monitoring"))
      << session.last();
  ASSERT_TRUE(session.step("if (window.__driven) return window.__driven;"
                           "fetch(window.__TAVRIX__.apiBase + '/control-feedback', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                           "  body: JSON.stringify({ type: 'AI', id: 'BOILER_T', value: 50 }) })"
                           "  .then((r) => r.json()).then((j) => (window.__driven = j.status), (e) => (window.__driven = 'error ' + e));"
                           "return '';",
                           "success"))
      << session.last();
  // The ticker's time is the local time of the raise (within a minute of the page's clock).
  ASSERT_TRUE(session.step_in(viewer, "const t = $t('alarm-ticker-time'); if (!t) return '';"
                              "const m = /^\\((\\d\\d):(\\d\\d):(\\d\\d)\\)$/.exec(t.textContent); if (!m) return 'odd ' + t.textContent;"
                              "const now = new Date(); const at = new Date(now); at.setHours(+m[1], +m[2], +m[3]);"
                              "const off = Math.abs(now - at); return off < 60000 || off > 86340000 ? 'local' : 'off ' + t.textContent + ' at ' + now;",
                              "local"))
      << session.last();
  nlohmann::json rows = history();
  ASSERT_TRUE(rows.is_array() && rows.size() == 1) << rows.dump();
  EXPECT_EQ(rows[0]["tag_id"], "BOILER_T");
  EXPECT_EQ(rows[0]["status"], "Active");
  EXPECT_EQ(rows[0]["ack"], false);

  // The pop-out: the alarm in its current tab; acknowledged there, the main window marks the row.
  ASSERT_TRUE(session.step("window.__TAVRIX__.core.invoke('open_alarm_window', {}); return 'asked';", "asked")) << session.last();
  const std::string popout = session.other_window_with("alarm-popout", 60s);
  ASSERT_FALSE(popout.empty());
  ASSERT_TRUE(session.step_in(popout, "const r = document.querySelector('[data-testid=alarm-row]'); if (!r) return '';"
                              "if (!r.textContent.includes('Boiler high 발생')) return 'other ' + r.textContent;"
                              "return /^\\d{4}\\. \\d{2}\\. \\d{2}\\. \\d{2}:\\d{2}:\\d{2}$/.test($t('alarm-row-time').textContent) ? 'row' : 'odd ' + r.textContent;",
                              "row"))
      << session.last();
  keep_screenshot("desktop-alarm-popout.png");
  ASSERT_TRUE(session.step_in(popout, "const b = $t('alarm-row-ack'); if (b) b.click(); return 'clicked';", "clicked")) << session.last();
  ASSERT_TRUE(wait_until([&] { rows = history(); return rows.is_array() && rows.size() == 1 && rows[0]["ack"] == true; }, 30s)) << rows.dump();
  ASSERT_TRUE(session.step("if (!$t('alarm-history')) window.dispatchEvent(new Event('scada-open-alarm-history'));"
                           "const r = document.querySelector('[data-testid=alarm-history] [data-testid=alarm-row]');"
                           "return r ? r.dataset.acked : '';",
                           "true"))
      << session.last();

  // The database tab: the engine's start, written in the process's local time like every other
  // alarm time, shown as it is stored.
  const std::string start = rows[0]["start_time"];
  ASSERT_TRUE(std::regex_match(start, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << start;
  ASSERT_TRUE(session.step_in(popout,
                              "const c = document.querySelector('[data-testid=alarm-row-cleared]') && $t('alarm-row-time'); if (!c) { if (!window.__dbTab) { window.__dbTab = true; $t('alarm-tab-db').click(); } return ''; }"
                              "const want = '" + start + "'; if (c.textContent !== want) return c.textContent + ' vs ' + want;"
                              "const off = Math.abs(Date.now() - new Date(want.replace(' ', 'T')).getTime());"
                              "return off < 120000 ? 'local' : 'off ' + want + ' at ' + new Date();",
                              "local"))
      << session.last();
  keep_screenshot("desktop-alarm-popout-db.png");

  // The history of the monitoring view, once the pop-out is closed: it followed the ack too.
  ASSERT_TRUE(session.step_in(popout, "window.__TAVRIX__.core.invoke('close_window', {}); return 'closing';", "closing")) << session.last();
  ASSERT_TRUE(session.step_in(viewer, "if (!$t('alarm-history')) window.dispatchEvent(new Event('scada-open-alarm-history'));"
                              "const r = document.querySelector('[data-testid=alarm-history] [data-testid=alarm-row]');"
                              "return r ? r.dataset.acked : '';",
                              "true"))
      << session.last();
  keep_screenshot("desktop-alarm-history.png");

  // Cleared: the engine ends its own row, once, in the same time basis as its start.
  ASSERT_TRUE(session.step("if (window.__cleared) return window.__cleared;"
                           "fetch(window.__TAVRIX__.apiBase + '/control-feedback', { method: 'POST', headers: { 'Content-Type': 'application/json' },"
                           "  body: JSON.stringify({ type: 'AI', id: 'BOILER_T', value: 10 }) })"
                           "  .then((r) => r.json()).then((j) => (window.__cleared = j.status), (e) => (window.__cleared = 'error ' + e));"
                           "return '';",
                           "success"))
      << session.last();
  ASSERT_TRUE(wait_until([&] { rows = history(); return rows.is_array() && rows.size() == 1 && !rows[0]["end_time"].get<std::string>().empty(); }, 30s))
      << rows.dump();
  EXPECT_EQ(rows[0]["status"], "Cleared");
  EXPECT_EQ(rows[0]["ack"], true);
  EXPECT_GE(rows[0]["end_time"].get<std::string>(), start);
  EXPECT_EQ(rows.size(), 1u);

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
