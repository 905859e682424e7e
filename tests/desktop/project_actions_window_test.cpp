// The project actions of the logged-in main window, in the built application on the private
// display, each started from the window's own menus and dialogs and each native file dialog
// answered at its keyboard: save-as leaves the source project's alarm history as it was, and
// a save-as whose switch fails cleans nothing;
// "기본 백업" packs no database and opens the package's folder; importing that package over its own project asks first and,
// declined, changes nothing; a version 1 descriptor opens migrated with the upgrade toast; a
// rename reloads the window under the new id; a recent project moves the back end's
// current-project pointer; a new project opens with a version 2 descriptor.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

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

int sql_count(const fs::path& db, const std::string& query) {
  sqlite3* handle = nullptr;
  int count = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 5000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return count;
}

bool sql_exec(const fs::path& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  bool ok = sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(handle, 5000);
    ok = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close(handle);
  return ok;
}

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files[it->path().filename().string()] = file_text(it->path());
  return files;
}

// The window's toasts, kept in session storage so that they outlive a reload of the page.
// Marks the page the window shows, so that a later step knows the window has reloaded since:
// a reloaded page is a new document, without the mark.
constexpr const char* kMarkPage = "window.__beforeReload = true;";
// The project name a reloaded window shows ('' while the marked page is still up).
constexpr const char* kReloadedName =
    "if (window.__beforeReload) return '';"
    "return document.querySelector('[data-mode] [data-testid=project-name]')?.textContent.trim() ?? '';";

// Opens a menu of the bar and clicks one of its entries.
std::string menu_click(const std::string& menu, const std::string& id, const std::string& clicked = "clicked") {
  return "const item = document.querySelector('.tv-menu-item[data-id=\"" + id + "\"]');"
         "if (item) { item.click(); return '" + clicked + "'; }"
         "document.querySelector('.tv-menu[data-menu=\"" + menu + "\"] .tv-menu-title')?.click(); return '';";
}

using DesktopProjectActions = testing::AppWindowTest;

TEST_F(DesktopProjectActions, SaveAsRecentBackupImportOpenAndRenameInTheApplicationsWindow) {
  testing::AppWindowSession session(testing::default_step_prefix() + testing::kToastRecorder);
  // The folder opener the application starts is this one: it notes the folder it was given.
  const fs::path bin = session.home() / "bin";
  const fs::path opened = session.home() / "opened-folders.txt";
  fs::create_directories(bin);
  tavrix::testing::write_text(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string search_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin.string() + ":" + search_path).c_str(), 1);
  const bool started = session.start(tavrix::testing::file_dialog_environment(session.home()));
  ::setenv("PATH", search_path.c_str(), 1);
  ASSERT_TRUE(started) << session.last();
  const pid_t pid = session.application().pid();
  Display* x = XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str());
  ASSERT_NE(x, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> x_closer(x, XCloseDisplay);
  const std::set<std::string> app_titles{"Tavrix", "Tavrix (편집모드)", "Tavrix (감시모드)"};

  const fs::path projects = session.home() / "Documents/Tavrix/projects";
  const fs::path app_data = session.app_data();
  const fs::path pointer = app_data / ".last_project";
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  const auto toasts_seen = [&](const std::string& text) {
    return session.step("return JSON.parse(sessionStorage.getItem('test_toasts') || '[]').some((t) => t.includes(" +
                            nlohmann::json(text).dump() + ")) ? 'seen' : '';",
                        "seen", 30s);
  };

  // Logged in as the administrator on a new project "Plant A".
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project("Plant A")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant A")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
  const fs::path plant_a = projects / "Plant A";
  ASSERT_TRUE(wait_until([&] { return file_text(pointer) == plant_a.string(); }, 30s)) << file_text(pointer);
  ASSERT_TRUE(session.step("return $t('project-name').textContent.trim();", "Plant A")) << session.last();

  // Three alarms in Plant A's history; save-as makes "Plant Copy" current and empties only its history.
  const fs::path plant_a_db = app_data / "data/Plant A/scada.db";
  ASSERT_TRUE(wait_until([&] { return sql_count(plant_a_db, "SELECT COUNT(*) FROM alarm_history") == 0; }, 30s));
  ASSERT_TRUE(sql_exec(plant_a_db, "INSERT INTO alarm_history (tag_id, message) VALUES ('T1','a'),('T2','b'),('T3','c')"));
  ASSERT_TRUE(session.step(menu_click("file", "file_save_as"), "clicked")) << session.last();
  const fs::path copy = projects / "Plant Copy";
  ASSERT_TRUE(tavrix::testing::answer_file_dialog(x, pid, app_titles, (projects / "Plant Copy.proj").string()));
  ASSERT_TRUE(wait_until([&] { return file_text(pointer) == copy.string(); }, 30s)) << file_text(pointer);
  EXPECT_TRUE(session.step("return $t('project-name').textContent.trim();", "Plant Copy")) << session.last();
  EXPECT_TRUE(toasts_seen("프로젝트가 다른 이름으로 저장되었습니다.")) << session.last();
  EXPECT_EQ(sql_count(plant_a_db, "SELECT COUNT(*) FROM alarm_history"), 3);
  EXPECT_TRUE(wait_until([&] { return sql_count(app_data / "data/Plant Copy/scada.db", "SELECT COUNT(*) FROM alarm_history") == 0; }, 10s));
  const auto copied = nlohmann::json::parse(file_text(copy / "Plant Copy.proj"), nullptr, false);
  EXPECT_EQ(copied.value("schemaVersion", 0), 2) << file_text(copy / "Plant Copy.proj");

  // A second save-as whose database cannot be opened: the switch fails, the window stays on
  // Plant Copy and no clean-up touches Plant Copy's history.
  const fs::path copy_db = app_data / "data/Plant Copy/scada.db";
  ASSERT_TRUE(sql_exec(copy_db, "INSERT INTO alarm_history (tag_id, message) VALUES ('T4','d'),('T5','e')"));
  tavrix::testing::write_text(app_data / "data/Plant Fail", "not a folder");
  ASSERT_TRUE(session.step(menu_click("file", "file_save_as"), "clicked")) << session.last();
  ASSERT_TRUE(tavrix::testing::answer_file_dialog(x, pid, app_titles, (projects / "Plant Fail.proj").string()));
  EXPECT_TRUE(toasts_seen("프로젝트 전환 실패: ")) << session.last();
  EXPECT_TRUE(fs::is_directory(projects / "Plant Fail"));
  EXPECT_EQ(sql_count(copy_db, "SELECT COUNT(*) FROM alarm_history"), 2);
  EXPECT_EQ(file_text(pointer), copy.string());
  EXPECT_TRUE(session.step("return $t('project-name').textContent.trim();", "Plant Copy")) << session.last();

  // "기본 백업": a package without the database, and the toast that names it.
  const fs::path package = session.home() / "plant-copy-basic.zip";
  ASSERT_TRUE(session.step("const d = $t('confirm-dialog');"
                           "if (d && d.textContent.includes('백업 유형을 선택하세요.')) { $btn(d, '기본 백업').click(); return 'chosen'; }" +
                       menu_click("system", "help_backup", ""),
                   "chosen"))
      << session.last();
  ASSERT_TRUE(tavrix::testing::answer_file_dialog(x, pid, app_titles, package.string()));
  ASSERT_TRUE(wait_until([&] { return fs::exists(package); }, 30s));
  EXPECT_TRUE(toasts_seen("백업 완료: " + package.string())) << session.last();
  EXPECT_TRUE(wait_until([&] { return file_text(opened) == session.home().string() + "\n"; }, 10s)) << file_text(opened);
  const std::string packed = file_text(package);
  EXPECT_NE(packed.find("Plant Copy/Plant Copy.proj"), std::string::npos);
  EXPECT_EQ(packed.find("scada.db"), std::string::npos);

  // Importing the package over its own project asks first; declined, the folder stays as it was.
  const auto before = folder_files(copy);
  ASSERT_TRUE(session.step("if ($t('project-import')) { $t('project-import').click(); return 'asked'; }"
                           "app && app.openProjectManager(); return '';",
                           "asked"))
      << session.last();
  ASSERT_TRUE(tavrix::testing::answer_file_dialog(x, pid, app_titles, package.string()));
  ASSERT_TRUE(session.step("const d = $t('confirm-dialog');"
                           "if (!d || !d.textContent.includes('동일한 이름의 프로젝트(\"Plant Copy\")가 이미 존재합니다. 덮어쓰시겠습니까?')) return '';"
                           "$btn(d, '취소').click(); return 'declined';",
                           "declined"))
      << session.last();
  EXPECT_TRUE(session.step("return $t('confirm-dialog') || $t('alert-dialog') ? '' : 'quiet';", "quiet")) << session.last();
  EXPECT_EQ(folder_files(copy), before);
  EXPECT_EQ(file_text(pointer), copy.string());
  ASSERT_TRUE(session.step("const m = $t('project-manager'); if (m) { m.querySelector('[aria-label=close]').click(); return ''; } return 'closed';",
                           "closed"))
      << session.last();

  // A version 1 descriptor opens migrated, announced, and as the current project.
  const fs::path legacy = projects / "Legacy";
  fs::create_directories(legacy);
  tavrix::testing::write_text(
      legacy / "Legacy.proj",
      R"({"name":"Legacy","pages":[{"id":"p1","name":"One","components":[{"id":"c1","type":"Text","style":{"fill":"red"}}]}],"activePageId":"p1"})");
  ASSERT_TRUE(session.step(kMarkPage + menu_click("file", "file_open_proj"), "clicked")) << session.last();
  ASSERT_TRUE(tavrix::testing::answer_file_dialog(x, pid, app_titles, (legacy / "Legacy.proj").string()));
  ASSERT_TRUE(wait_until([&] { return file_text(pointer) == legacy.string(); }, 30s)) << file_text(pointer);
  EXPECT_TRUE(session.step(kReloadedName, "Legacy")) << session.last();
  EXPECT_TRUE(toasts_seen("프로젝트가 v1 → v2로 자동 업그레이드되었습니다.")) << session.last();
  const auto pages = nlohmann::json::parse(file_text(legacy / "pages.spg"), nullptr, false);
  ASSERT_TRUE(pages.is_array() && !pages.empty()) << file_text(legacy / "pages.spg");
  EXPECT_EQ(pages[0]["components"][0]["tags"], nlohmann::json::object());
  EXPECT_EQ(pages[0]["components"][0]["style"], (nlohmann::json{{"enableZoomOnClick", false}, {"fill", "red"}}));

  // The information dialog renames the folder and the window reloads under the new id.
  ASSERT_TRUE(session.step("const d = $t('project-info-dialog');"
                           "if (!d) { $t('project-name').click(); return ''; }"
                           "const name = d.querySelector('input'); if (document.activeElement !== name) return '';"
                           "if (name.value !== 'Legacy Two') { $fill(name, 'Legacy Two'); return ''; }"
                           "$btn(d, '변경 저장').click(); " + std::string(kMarkPage) + " return 'saved';",
                           "saved"))
      << session.last();
  const fs::path renamed = projects / "Legacy Two";
  ASSERT_TRUE(wait_until([&] { return file_text(pointer) == renamed.string(); }, 30s)) << file_text(pointer);
  // The window reloads a moment after the rename: the page that clicked must have gone.
  EXPECT_TRUE(session.step("const p = JSON.parse(sessionStorage.getItem('scada_project') || '{}');"
                           "return !window.__beforeReload && performance.getEntriesByType('navigation')[0]?.type === 'reload' && p.id === 'local_Legacy Two' &&"
                           "  $t('project-name')?.textContent.trim() === 'Legacy Two' ? 'reloaded' : JSON.stringify(p);",
                           "reloaded"))
      << session.last();
  EXPECT_TRUE(fs::is_regular_file(renamed / "Legacy Two.proj"));
  EXPECT_FALSE(fs::exists(legacy));

  // The recent submenu, numbered from 1, takes the window and the back end to Plant A.
  ASSERT_TRUE(session.step("const item = [...document.querySelectorAll('.tv-menu-sub-items .tv-menu-item')]"
                           "  .find((b) => /^\\d+\\. Plant A$/.test(b.textContent.trim()));"
                           "if (item) { item.click(); " + std::string(kMarkPage) + " return 'clicked'; }"
                           "document.querySelector('.tv-menu[data-menu=\"file\"] .tv-menu-title')?.click(); return '';",
                           "clicked"))
      << session.last();
  ASSERT_TRUE(wait_until([&] { return file_text(pointer) == plant_a.string(); }, 30s)) << file_text(pointer);
  EXPECT_TRUE(session.step(kReloadedName, "Plant A")) << session.last();


  // A new project from the file menu: its descriptor at schema version 2, the back end switched,
  // then the window reloaded on it.
  ASSERT_TRUE(session.step("const d = $t('new-project-dialog');"
                           "if (!d) { " + menu_click("file", "file_new_proj", "") + " }"
                           "const name = d.querySelector('input'); if (document.activeElement !== name) return '';"
                           "if (name.value !== 'Fresh') { $fill(name, 'Fresh'); return ''; }"
                           "const create = $btn(d, '프로젝트 생성'); if (!create.disabled) { create.click(); " + std::string(kMarkPage) + " }"
                           "return 'created';",
                           "created"))
      << session.last();
  const fs::path fresh = projects / "Fresh";
  ASSERT_TRUE(wait_until([&] { return file_text(pointer) == fresh.string(); }, 30s)) << file_text(pointer);
  EXPECT_TRUE(toasts_seen("프로젝트 'Fresh'가 생성되었습니다.")) << session.last();
  EXPECT_TRUE(session.step(kReloadedName, "Fresh")) << session.last();
  const auto created = nlohmann::json::parse(file_text(fresh / "Fresh.proj"), nullptr, false);
  ASSERT_TRUE(created.is_object()) << file_text(fresh / "Fresh.proj");
  EXPECT_EQ(created.value("schemaVersion", 0), 2);
  EXPECT_EQ(created["pages"], (nlohmann::json::parse(R"([{"id":"page_default","name":"메인 페이지","components":[]}])")));

  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
