// The symbol library in the built application's edit window on the private display: every item
// the shell lists (get_svg_symbols) reaches the palette over the command road, and a user SVG
// holding a script and an onload handler, in a sub-folder no palette group names, is listed and
// previewed as a picture while nothing of it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "desktop/app_window_session.h"
#include "testing/file_text.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using nlohmann::json;

// Were the picture ever taken in as markup, either part would leave its mark on the window.
constexpr const char* kTrapSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\" "
    "onload=\"localStorage.setItem('symbol_trap', 'onload'); top.document.title = 'trapped'\">"
    "<script>localStorage.setItem('symbol_trap', 'script'); window.top.__symbolTrap = 1;</script>"
    "<rect x=\"8\" y=\"8\" width=\"64\" height=\"64\" rx=\"8\" fill=\"#0ea5e9\" stroke=\"#0c4a6e\" stroke-width=\"4\"/>"
    "</svg>";
constexpr const char* kPlainSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\">"
    "<circle cx=\"40\" cy=\"40\" r=\"30\" fill=\"#e2e8f0\" stroke=\"#334155\" stroke-width=\"4\"/></svg>";

// The application logged in as the administrator, in edit mode, on a new project.
class LibraryWindow {
 public:
  // Its steps start with the page helpers alone.
  LibraryWindow() : session_(testing::kPageHelpers) {
    const fs::path symbols = session_.app_data() / "graphics";
    tavrix::testing::write_text(symbols / "Plant Extras/trap_symbol.svg", kTrapSvg);
    tavrix::testing::write_text(symbols / "plain_symbol.svg", kPlainSvg);
    started_ = session_.start({"GTK_USE_PORTAL=0", "GSETTINGS_BACKEND=memory"});
  }

  // Empty when logged in; otherwise what went wrong.
  std::string log_in() {
    if (!started_) return "not started: " + session_.last() + session_.output();
    if (!session_.wait_for_main()) return "no page";
    if (!session_.wait_for_login_screen()) return "login screen: " + session_.last();
    if (!session_.create_project("Plant A")) return "create: " + session_.last();
    if (!session_.choose_project("Plant A")) return "choose: " + session_.last();
    if (!session_.log_in_as_admin()) return "login: " + session_.last();
    return "";
  }

  // Runs the script until it answers `expected`.
  bool step(const std::string& body, const std::string& expected, std::chrono::seconds bound = 60s) {
    const bool answered = session_.step(body, expected, bound);
    last_ = session_.last();
    return answered;
  }
  // The script's answer once it is not empty.
  std::string answer(const std::string& body, std::chrono::seconds bound = 30s) {
    const std::string script = std::string("(() => { ") + testing::kPageHelpers + body + " })()";
    std::string value;
    wait_until([&] { return !(last_ = value = session_.inspector().evaluate(session_.main(), script).value_or("")).empty(); },
               bound);
    return value;
  }
  const std::string& last() const { return last_; }
  std::string output() const { return session_.output(); }
  std::optional<int> finish() { return session_.finish(); }

 private:
  testing::AppWindowSession session_;
  bool started_ = false;
  std::string last_;
};

using DesktopSymbolLibrary = testing::AppWindowTest;

// The marks a run script or handler would leave.
constexpr const char* kTrapMarks =
    "return JSON.stringify({ title: document.title, stored: localStorage.getItem('symbol_trap'),"
    " flag: window.__symbolTrap ?? null, markup: document.querySelectorAll('svg script, svg[onload]').length });";

TEST_F(DesktopSymbolLibrary, EveryListedItemIsInThePaletteAndAUserSvgWithScriptsIsAPictureThatRunsNothing) {
  LibraryWindow window;
  ASSERT_EQ(window.log_in(), "") << window.output();
  const auto before = json::parse(window.answer(kTrapMarks), nullptr, false);
  ASSERT_TRUE(before.is_object()) << window.last();

  // What the shell lists, asked over the same road the palette takes.
  ASSERT_TRUE(window.step("if (window.__listed) return 'listed';"
                          "if (!window.__asked) { window.__asked = true; window.__TAVRIX__.core.invoke('get_svg_symbols', {})"
                          "  .then((r) => { window.__listed = JSON.stringify(r.map((e) => e.filename ?? e.id)); }); }"
                          "return '';",
                          "listed"))
      << window.last();
  const auto listed = json::parse(window.answer("return window.__listed;"), nullptr, false);
  ASSERT_TRUE(listed.is_array()) << window.last();
  std::set<std::string> names;
  for (const auto& filename : listed) names.insert(fs::path(filename.get<std::string>()).stem().string());
  EXPECT_TRUE(names.contains("trap_symbol")) << listed.dump();
  EXPECT_TRUE(names.contains("plain_symbol")) << listed.dump();

  // The palette from the tools menu, its system tab with every group open: each library item
  // an image of a data URL once loaded.
  ASSERT_TRUE(window.step("const p = $t('palette-window'); if (p) {"
                          "  const tab = [...p.querySelectorAll('[role=tab]')][0]; if (tab.getAttribute('aria-selected') !== 'true') tab.click();"
                          "  return tab.getAttribute('aria-selected') === 'true' ? 'open' : ''; }"
                          "const item = document.querySelector('.tv-menu-item[data-id=\"tools_toolbox\"]');"
                          "if (item) item.click(); else [...document.querySelectorAll('.tv-menu-title')].find((b) => b.textContent.trim() === '도구(T)')?.click();"
                          "return '';",
                          "open"))
      << window.last();
  const std::string kLibraryItems =
      "const p = $t('palette-window');"
      "for (const group of p.querySelectorAll('[data-testid=palette-group]')) {"
      "  const head = group.querySelector(':scope > [data-group-header]');"
      "  const count = Number(/\\((\\d+)\\)/.exec(head.textContent)?.[1] ?? 0);"
      "  if (count > 0 && !group.querySelector(':scope > .tv-palette-items, :scope > .tv-palette-subgroups')) { head.click(); return ''; } }"
      "const items = [...p.querySelectorAll('[data-testid=palette-item]')].filter((i) => i.dataset.paletteItem.startsWith('custom_'));"
      "if (!items.every((i) => { const img = i.querySelector('img'); return img && img.complete && img.naturalWidth > 0; })) return '';"
      "return JSON.stringify(items.map((i) => ({ key: i.dataset.paletteItem,"
      "  group: i.closest('[data-testid=palette-group]')?.querySelector('[data-group-header]')?.dataset.groupHeader ?? '',"
      "  src: i.querySelector('img').getAttribute('src').split(',')[0] })));";
  json shown;
  std::set<std::string> keys;
  ASSERT_TRUE(wait_until(
      [&] {
        shown = json::parse(window.answer(kLibraryItems), nullptr, false);
        if (!shown.is_array()) return false;
        keys.clear();
        for (const auto& item : shown) keys.insert(item["key"].get<std::string>());
        return keys.contains("custom_trap_symbol") && keys.contains("custom_plain_symbol");
      },
      30s))
      << window.last();
  // Nothing the shell did not list (the catalogue leaves out a few shipped files by name).
  for (const auto& key : keys) EXPECT_TRUE(names.contains(key.substr(7))) << key << " not in " << listed.dump();
  for (const auto& item : shown) {
    const std::string src = item["src"].get<std::string>();
    EXPECT_TRUE(src.starts_with("data:image/")) << item.dump();
    if (item["key"] == "custom_trap_symbol" || item["key"] == "custom_plain_symbol") {
      EXPECT_TRUE(src.starts_with("data:image/svg+xml")) << item.dump();
    }
  }
  // The unknown sub-folder's item is listed under "기타", with every category no group takes.
  std::string trap_group;
  for (const auto& item : shown)
    if (item["key"] == "custom_trap_symbol") trap_group = item["group"].get<std::string>();
  EXPECT_EQ(trap_group, "기타") << shown.dump();

  // Its preview shows it again, as a picture too.
  ASSERT_TRUE(window.step("const p = $t('palette-window');"
                          "const img = document.querySelector('[data-testid=palette-preview] img');"
                          "if (img) return img.complete && img.naturalWidth > 0 && img.getAttribute('src').startsWith('data:image/svg+xml') ? 'previewed' : '';"
                          "p.querySelector('[data-palette-item=custom_trap_symbol]')"
                          "  .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 }));"
                          "return '';",
                          "previewed"))
      << window.last();

  // Nothing of it ran: the window's title, storage and globals are as they were.
  const auto after = json::parse(window.answer(kTrapMarks), nullptr, false);
  ASSERT_TRUE(after.is_object()) << window.last();
  EXPECT_EQ(after, before);
  EXPECT_EQ(after["stored"], nullptr);
  EXPECT_EQ(after["flag"], nullptr);
  EXPECT_EQ(after["markup"], 0);

  EXPECT_EQ(window.finish(), 0) << window.output();
}

}  // namespace
}  // namespace tavrix::desktop
