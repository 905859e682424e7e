// Editing pages in the built application's edit window on the private display, with the mouse
// and keyboard of the display (XTest): a component dragged on the canvas is stored at its new
// place, to a tenth, while keys the window does not know and a record it cannot draw stay as
// they were; a page made from a shipped template in the page creation dialog is stored with
// that template's components.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "desktop/app_window_session.h"
#include "testing/file_text.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/dialog_keys.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using tavrix::testing::file_text;
using nlohmann::json;

struct Point {
  int x = 0;
  int y = 0;
};

// The application logged in as the administrator, in edit mode, on the project "Plant A"; the
// project's pages are the given ones when `pages` is set.
class EditWindow {
 public:
  explicit EditWindow(const std::optional<json>& pages) : pages_(pages) {
    started_ = session_.start({"GTK_USE_PORTAL=0", "GSETTINGS_BACKEND=memory"});
    x_ = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  }
  ~EditWindow() {
    if (x_ != nullptr) XCloseDisplay(x_);
  }

  // Empty when logged in; otherwise what went wrong.
  std::string log_in() {
    if (!started_ || x_ == nullptr) return "not started: " + session_.last() + session_.output();
    if (!session_.wait_for_main()) return "no page: " + session_.output();
    if (!session_.wait_for_login_screen()) return "login screen: " + session_.last();
    if (!session_.create_project("Plant A")) return "create: " + session_.last();
    if (!session_.choose_project("Plant A")) return "choose: " + session_.last();
    // The project's pages as another program, or an older version, left them: read at login.
    if (pages_) tavrix::testing::write_text(folder() / "pages.spg", pages_->dump(2));
    if (!session_.log_in_as_admin()) return "login: " + session_.last();
    return calibrate();
  }

  fs::path folder() const { return session_.home() / "Documents/Tavrix/projects/Plant A"; }
  fs::path database() const { return session_.app_data() / "data/Plant A/scada.db"; }

  // Runs the script until it answers `expected`.
  bool step(const std::string& body, const std::string& expected, std::chrono::seconds bound = 60s) {
    return session_.step(body, expected, bound);
  }
  // The script's answer once it is not empty.
  std::string answer(const std::string& body, std::chrono::seconds bound = 30s) {
    const std::string script = std::string("(() => { ") + testing::kPageHelpers + body + " })()";
    std::string value;
    wait_until([&] { return !(value = session_.inspector().evaluate(session_.main(), script).value_or("")).empty(); }, bound);
    return value;
  }
  const std::string& last() const { return session_.last(); }

  // A point of the page (CSS pixels) on the display.
  Point on_screen(double client_x, double client_y) const {
    return {static_cast<int>(std::lround(client_x)) + offset_.x, static_cast<int>(std::lround(client_y)) + offset_.y};
  }
  // Each move and button, once the page knows where it is (after calibrate), is waited for until
  // the page has seen it, so a loaded machine gets the hand's moves one by one, as a hand makes
  // them, instead of a burst it may fold into one.
  void move_to(Point p) {
    XTestFakeMotionEvent(x_, -1, p.x, p.y, CurrentTime);
    XSync(x_, False);
    if (calibrated_ && (p.x != at_.x || p.y != at_.y))
      wait_seen("JSON.stringify(window.__pointerSeen) === '" + json::array({p.x - offset_.x, p.y - offset_.y}).dump() + "'");
    at_ = p;
  }
  void button(bool down) {
    XTestFakeButtonEvent(x_, 1, down ? True : False, CurrentTime);
    XSync(x_, False);
    if (calibrated_) wait_seen(std::string("window.__buttonsSeen === ") + (down ? "1" : "0"));
  }
  void click(Point p) {
    move_to(p);
    button(true);
    button(false);
  }
  // A drag held down in small moves, as a hand makes it.
  void drag(Point from, Point to) {
    move_to(from);
    button(true);
    for (int i = 1; i <= 12; ++i)
      move_to({from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12});
    button(false);
  }
  void key(KeySym symbol, bool ctrl) { tavrix::testing::tap(x_, symbol, ctrl); }
  // The page creation dialog by Ctrl+T, once the canvas has the focus from a click on it.
  bool open_page_create_dialog() {
    const auto canvas = centre_of("$t('status-bar') && document.querySelector('.konvajs-content')");
    if (!canvas) return false;
    click(*canvas);
    return wait_until(
        [&] {
          key(XK_t, true);
          return step("return $t('page-create-dialog') ? 'open' : '';", "open", 3s);
        },
        30s);
  }

  // The centre of the element the script's selector names, on the display.
  std::optional<Point> centre_of(const std::string& find_element) {
    const std::string found = answer("const el = " + find_element + "; if (!el) return '';"
                                     "const r = el.getBoundingClientRect(); return JSON.stringify([r.left + r.width / 2, r.top + r.height / 2]);");
    const auto at = json::parse(found, nullptr, false);
    if (!at.is_array()) return std::nullopt;
    return on_screen(at[0].get<double>(), at[1].get<double>());
  }

  std::string output() const { return session_.output(); }
  std::optional<int> finish() { return session_.finish(); }

 private:
  // Where the page's top left corner is on the display: the window raised and focused, the
  // pointer moved over it, and the page's own record of where it saw the pointer.
  std::string calibrate() {
    Window window = 0;
    if (!wait_until(
            [&] {
              for (const Window w : tavrix::testing::managed_windows_of(x_, session_.application().pid()))
                if (tavrix::testing::utf8_property(x_, w, "_NET_WM_NAME") == "Tavrix (편집모드)") window = w;
              return window != 0;
            },
            30s))
      return "no edit window";
    XRaiseWindow(x_, window);
    XSetInputFocus(x_, window, RevertToParent, CurrentTime);
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &root_x, &root_y, &child);
    XSync(x_, False);
    step("if (!window.__pointerListening) { window.__pointerListening = true;"
         "  window.addEventListener('mousemove', (e) => { window.__pointerSeen = [e.clientX, e.clientY]; }, true);"
         "  for (const type of ['mousedown', 'mouseup']) window.addEventListener(type, (e) => { window.__buttonsSeen = e.buttons; }, true); }"
         "return 'listening';",
         "listening");
    // Two moves a known step apart: the page's record is taken once it has moved by that step,
    // so it is the second move's and not one still on its way.
    std::string seen;
    const Point probe{root_x + 400, root_y + 300};
    const auto pointer_seen = [&] {
      seen = session_.inspector().evaluate(session_.main(), "JSON.stringify(window.__pointerSeen || null)").value_or("");
      return json::parse(seen, nullptr, false);
    };
    const bool ok = wait_until(
        [&] {
          move_to(probe);
          const json first = pointer_seen();
          if (!first.is_array()) return false;
          move_to({probe.x + 7, probe.y + 5});
          json second;
          if (!wait_until([&] { return (second = pointer_seen()).is_array() && second != first; }, 5s)) return false;
          if (second[0].get<int>() - first[0].get<int>() != 7 || second[1].get<int>() - first[1].get<int>() != 5) return false;
          offset_ = {probe.x + 7 - second[0].get<int>(), probe.y + 5 - second[1].get<int>()};
          return true;
        },
        30s);
    calibrated_ = ok;
    return ok ? "" : "the page saw no pointer: " + seen;
  }

  // Until the page's record of the pointer makes `condition` true; a failure names it.
  void wait_seen(const std::string& condition) {
    if (!step("return (" + condition + ") ? 'seen' : '';", "seen", 30s)) ADD_FAILURE() << "the page never saw " << condition;
  }

  testing::AppWindowSession session_;
  bool started_ = false;
  Display* x_ = nullptr;
  std::optional<json> pages_;
  Point offset_;
  bool calibrated_ = false;
  Point at_{-1, -1};  // where the pointer was moved last
};

using DesktopPageEditing = testing::AppWindowTest;
using DesktopTemplateGallery = testing::AppWindowTest;

// The project's page list as stored; null when the file is not a list.
json stored_pages(const fs::path& folder) {
  const auto pages = json::parse(file_text(folder / "pages.spg"), nullptr, false);
  return pages.is_array() ? pages : json();
}

TEST_F(DesktopPageEditing, ADraggedComponentIsStoredToATenthWithUnknownKeysAndTheUndrawnRecord) {
  const json pump = {{"id", "pump"},  {"type", "Pump"},   {"x", 100},
                     {"y", 100},      {"width", 100},     {"height", 60},
                     {"tags", json::object()},            {"vendorKey", {{"kept", true}, {"list", {1, 2}}}}};
  const json undrawn = {{"id", 7}, {"note", "undrawn"}};
  const json text = {{"id", "text"}, {"type", "Text"}, {"x", 600}, {"y", 300}, {"width", 200}, {"height", 40},
                     {"text", "Title"}, {"futureField", "v9"}};
  const json pages = json::array({{{"id", "edit"},
                                   {"name", "Edit"},
                                   {"pageKey", "stays"},
                                   {"components", json::array({pump, undrawn, text})}}});
  EditWindow window(pages);
  const std::string failed = window.log_in();
  ASSERT_EQ(failed, "") << window.output();

  // The pump's box on the canvas, read from the canvas library's stage.
  const std::string kPumpBox =
      "const stage = (window.Konva?.stages || []).find((s) => s.findOne('#pump')); if (!stage) return '';"
      "const node = stage.findOne('#pump'); const box = stage.container().getBoundingClientRect(); const r = node.getClientRect();"
      "return JSON.stringify({ x: node.x(), y: node.y(), cx: box.left + r.x + r.width / 2, cy: box.top + r.y + r.height / 2, scale: stage.scaleX(),"
      "  dragging: window.Konva.isDragging() });";
  const auto before = json::parse(window.answer(kPumpBox), nullptr, false);
  ASSERT_TRUE(before.is_object()) << window.last();
  ASSERT_EQ(before["x"], 100);
  const Point from = window.on_screen(before["cx"].get<double>(), before["cy"].get<double>());
  window.drag(from, {from.x + 157, from.y + 83});

  // Where the hand let go: the drag must be over and the place the same on two reads.
  json after;
  json previous;
  ASSERT_TRUE(wait_until(
      [&] {
        previous = after;
        after = json::parse(window.answer(kPumpBox), nullptr, false);
        return after.is_object() && after["x"] != 100 && !after.value("dragging", true) && after == previous;
      },
      20s))
      << after.dump();
  const double x = after["x"].get<double>();
  const double y = after["y"].get<double>();
  // Moved about as far as the hand did, in canvas units.
  const double scale = before["scale"].get<double>();
  EXPECT_NEAR(x, 100 + 157 / scale, 20) << after.dump();
  EXPECT_NEAR(y, 100 + 83 / scale, 20) << after.dump();

  // Autosave writes it within its delay: the new place to a tenth, everything else as it was.
  json stored;
  ASSERT_TRUE(wait_until(
      [&] {
        stored = stored_pages(window.folder());
        return stored.is_array() && stored.size() == 1 && stored[0]["components"].size() == 3 &&
               stored[0]["components"][0].value("x", 100.0) != 100.0;
      },
      30s))
      << file_text(window.folder() / "pages.spg");
  const json& saved = stored[0]["components"];
  EXPECT_EQ(saved[0]["x"].get<double>(), std::round(x * 10) / 10);
  EXPECT_EQ(saved[0]["y"].get<double>(), std::round(y * 10) / 10);
  EXPECT_EQ(saved[0]["vendorKey"], pump["vendorKey"]);
  EXPECT_EQ(saved[1], undrawn);
  EXPECT_EQ(saved[2].value("futureField", ""), "v9");
  EXPECT_EQ(saved[2].value("x", 0), 600);
  EXPECT_EQ(stored[0].value("pageKey", ""), "stays");

  EXPECT_EQ(window.finish(), 0) << window.output();
}

TEST_F(DesktopPageEditing, APageFromAShippedTemplateIsStoredWithTheTemplatesComponents) {
  const auto shipped = json::parse(
      file_text(fs::path(TAVRIX_SOURCE_DIR) / "resources/templates/energy-page/에너지 모니터링.sgx"), nullptr, false);
  ASSERT_TRUE(shipped.is_object() && shipped["components"].size() > 1);
  EditWindow window(std::nullopt);
  const std::string failed = window.log_in();
  ASSERT_EQ(failed, "") << window.output();

  // Ctrl+T from the keyboard.
  ASSERT_TRUE(window.open_page_create_dialog()) << window.last();

  // The shipped template's card, listed from the application's resources (scrolled into sight
  // among the others), then "생성".
  const auto card = window.centre_of(
      "(() => { const c = [...document.querySelectorAll('[data-testid=page-create-dialog] .tv-pc-card')]"
      ".find((c) => c.querySelector('.tv-pc-card-label')?.textContent.trim() === '에너지 모니터링');"
      "c?.scrollIntoView({ block: 'center' }); return c; })()");
  ASSERT_TRUE(card) << window.last();
  window.click(*card);
  ASSERT_TRUE(window.step("const d = $t('page-create-dialog');"
                          "return d.querySelector('.tv-pc-card.selected .tv-pc-card-label')?.textContent.trim() === '에너지 모니터링' &&"
                          "  d.querySelector('#tv-pc-name').value === '에너지 모니터링' ? 'chosen' : '';",
                          "chosen", 10s))
      << window.last();
  const auto create = window.centre_of("$btn($t('page-create-dialog'), '생성')");
  ASSERT_TRUE(create) << window.last();
  window.click(*create);
  ASSERT_TRUE(window.step("return $t('page-create-dialog') ? '' : 'closed';", "closed", 10s)) << window.last();

  // Saved from the keyboard (Ctrl+Shift+S): the new page holds the template's components.
  json stored;
  const auto types = [](const json& components) {
    std::vector<std::string> found;
    for (const auto& c : components) found.push_back(c.value("type", ""));
    return found;
  };
  const auto page_stored = [&] {
    stored = stored_pages(window.folder());
    if (!stored.is_array()) return false;
    for (const auto& page : stored)
      if (page.value("name", "") == "에너지 모니터링" && types(page["components"]) == types(shipped["components"])) return true;
    return false;
  };
  window.key(XK_S, true);
  ASSERT_TRUE(wait_until(page_stored, 30s)) << file_text(window.folder() / "pages.spg");
  for (const auto& page : stored) {
    if (page.value("name", "") != "에너지 모니터링") continue;
    const json& components = page["components"];
    for (std::size_t i = 0; i < components.size(); ++i) {
      EXPECT_EQ(components[i].value("x", -1.0), shipped["components"][i].value("x", -2.0)) << i;
      EXPECT_EQ(components[i].value("y", -1.0), shipped["components"][i].value("y", -2.0)) << i;
    }
    EXPECT_EQ(components[0].value("text", ""), "에너지 모니터링");
  }

  EXPECT_EQ(window.finish(), 0) << window.output();
}

// The shipped templates as the shell lists them, and as the page creation dialog files them.
TEST_F(DesktopTemplateGallery, GetTemplatesAnswersTheShippedSetAndTheGalleryFilesItByFolder) {
  EditWindow window(std::nullopt);
  const std::string failed = window.log_in();
  ASSERT_EQ(failed, "") << window.output();

  // The command itself, through the page's bridge to the shell.
  const auto listed = json::parse(window.answer(
                                      "if (window.__templates === undefined) { window.__templates = null;"
                                      "  window.__TAVRIX__.core.invoke('get_templates', {}).then("
                                      "    (r) => (window.__templates = JSON.stringify(r.map((t) => [t.filename, t.folderCategory ?? null, t.name]))),"
                                      "    (e) => (window.__templates = JSON.stringify('error ' + e))); }"
                                      "return window.__templates ?? '';"),
                                  nullptr, false);
  ASSERT_TRUE(listed.is_array()) << window.last();
  EXPECT_EQ(listed.size(), 27u) << listed.dump();
  std::map<std::string, int> by_folder;
  std::set<std::string> files;
  for (const auto& t : listed) {
    by_folder[t[1].is_string() ? t[1].get<std::string>() : ""] += 1;
    files.insert(t[0].get<std::string>());
  }
  EXPECT_EQ(by_folder, (std::map<std::string, int>{{"energy-page", 1}, {"lighting-page", 2}, {"main-page", 9}, {"mechanic-page", 13}, {"touch-page", 2}}));
  // File names with blanks, "&", parentheses and Korean come through as they lie.
  for (const char* name : {"냉난방 공조 시스템.sgx", "급기&배기.sgx", "터치_소형패널(7-11인치).sgx", "종합화면.sgx"})
    EXPECT_TRUE(files.count(name)) << name << " " << listed.dump();

  // The page creation dialog from the keyboard.
  ASSERT_TRUE(window.open_page_create_dialog()) << window.last();

  // The gallery's shipped entries ("dyn_" + file name) by the category they are filed under.
  const json expected = {{"메인화면", 9}, {"기계설비", 13}, {"전력설비", 1}, {"조명제어", 2}, {"touch-page", 2}};
  json filed;
  const bool as_expected = wait_until(
      [&] {
        filed = json::parse(window.answer(R"(const d = $t('page-create-dialog'); if (!d) return '';
            // Collapsed categories show no cards: opened as a hand opens them.
            const closed = d.querySelectorAll('.tv-pc-category-head[aria-expanded="false"]');
            if (closed.length > 0) { closed.forEach((h) => h.click()); return '{}'; }
            const out = {};
            for (const s of d.querySelectorAll('[data-category]')) {
              const n = s.querySelectorAll('[data-entry-id^="dyn_"]').length;
              if (n > 0) out[s.dataset.category] = (out[s.dataset.category] ?? 0) + n;
            }
            return JSON.stringify(out);)"),
                            nullptr, false);
        return filed == expected;
      },
      30s);
  EXPECT_TRUE(as_expected) << filed.dump();

  EXPECT_EQ(window.finish(), 0) << window.output();
}

// One text value of the project's database, or empty.
std::string sql_text(const fs::path& db, const std::string& query) {
  sqlite3* handle = nullptr;
  std::string value;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 5000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, query.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      if (text != nullptr) value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return value;
}

// A logic file imported in the page's logic view is written to the project, run there by the
// back end's engine alone (its point drives the tag with no user's name on the write, so no
// page posted it), and the view shows the engine's values while monitoring is on.
TEST_F(DesktopPageEditing, AnImportedWireSheetIsRunByTheEngineAndTheViewShowsItsValues) {
  EditWindow window(json::array({{{"id", "logic"}, {"name", "Logic"}, {"components", json::array()}}}));
  const std::string failed = window.log_in();
  ASSERT_EQ(failed, "") << window.output();
  ASSERT_EQ(sql_text(window.database(), "INSERT INTO tags (id, name, type, value) VALUES ('VA_OUT', 'Out', 'VA', '0') RETURNING id"), "VA_OUT");

  const json sheet = {
      {"nodes", json::array({{{"id", "k"}, {"type", "NumericPoint"}, {"x", 80}, {"y", 80}, {"label", "In"}, {"config", {{"tagId", "VA_IN"}}}},
                             {{"id", "c"}, {"type", "Constant"}, {"x", 80}, {"y", 200}, {"label", "Seven"}, {"config", {{"value", 7}}}},
                             {{"id", "a"}, {"type", "Add"}, {"x", 340}, {"y", 120}, {"label", "Sum"}, {"config", {{"in2", 3}}}},
                             {{"id", "o"}, {"type", "AnalogWritable"}, {"x", 600}, {"y", 120}, {"label", "Out"}, {"config", {{"tagId", "VA_OUT"}}}}})},
      {"connections", json::array({{{"id", "w1"}, {"fromNode", "c"}, {"fromPin", "out"}, {"toNode", "a"}, {"toPin", "in1"}},
                                   {{"id", "w2"}, {"fromNode", "a"}, {"fromPin", "out"}, {"toNode", "o"}, {"toPin", "in1"}}})}};
  ASSERT_TRUE(window.step("if ($t('wiresheet-editor')) return 'open'; $t('view-logic')?.click(); return '';", "open")) << window.last();
  ASSERT_TRUE(window.step("if (window.__imported) return 'sent'; const input = $t('ws-import-file'); if (!input) return '';"
                          "const dt = new DataTransfer(); dt.items.add(new File([" + json(sheet.dump()).dump() + "], 'plant.slx'));"
                          "input.files = dt.files; input.dispatchEvent(new Event('change', { bubbles: true })); window.__imported = true; return 'sent';",
                          "sent"))
      << window.last();
  // The sheet is replaced by the question's own overwrite button, then the count is reported.
  ASSERT_TRUE(window.step("const d = $t('confirm-dialog'); if (!d) return ''; $btn(d, '덮어쓰기 (Overwrite)').click(); return 'replaced';", "replaced")) << window.last();
  ASSERT_TRUE(window.step("const a = $t('alert-dialog'); if (!a || !a.textContent.includes('노드 4개')) return a ? a.textContent : '';"
                          "$btn(a, '확인').click(); return 'imported';",
                          "imported"))
      << window.last();

  // Written to the project, where the engine reads it.
  ASSERT_TRUE(wait_until(
      [&] {
        const auto stored = json::parse(file_text(window.folder() / "wiresheet.sws"), nullptr, false);
        return stored.is_object() && stored.contains("logic") && stored["logic"]["nodes"].size() == 4;
      },
      30s))
      << file_text(window.folder() / "wiresheet.sws");
  EXPECT_TRUE(wait_until([&] { return sql_text(window.database(), "SELECT value FROM tags WHERE id = 'VA_OUT'") == "10"; }, 30s))
      << sql_text(window.database(), "SELECT value FROM tags WHERE id = 'VA_OUT'");
  EXPECT_EQ(sql_text(window.database(), "SELECT COUNT(*) FROM audit_log WHERE action = 'CONTROL' AND target = 'VA_OUT' AND user_id = 'admin'"), "0");

  // Monitoring on: the engine's outputs on the pins.
  ASSERT_TRUE(window.step("const b = $t('ws-monitor'); if (!b) return ''; if (b.textContent.includes('OFF')) b.click(); return 'on';", "on")) << window.last();
  EXPECT_TRUE(window.step("const stage = (window.Konva?.stages || []).find((s) => s.container().closest('[data-testid=wiresheet-editor]'));"
                          "const texts = stage ? stage.find('.ws-live').map((n) => n.text()) : [];"
                          "return texts.filter((t) => t === '10').length === 2 && texts.includes('7') ? 'live' : JSON.stringify(texts);",
                          "live", 30s))
      << window.last();

  EXPECT_EQ(window.finish(), 0) << window.output();
}

}  // namespace
}  // namespace tavrix::desktop
