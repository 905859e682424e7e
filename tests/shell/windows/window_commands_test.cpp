/*
 * Drives the window commands through a registry against a window host in memory, checking replies,
 * recorded requests and the files written under a temporary home. A call carries the label of the
 * window it comes from, which the commands for the calling window act on. Opening commands answer
 * null whether a window opened, was raised or was refused, so the tests look at the host to tell
 * these apart. Brand folders and clock come in as functions, which keeps titles and labels
 * predictable.
 */
#include "shell/windows/window_commands.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/logging.h"
#include "ipc/registry.h"
#include "shell/windows/app_windows.h"
#include "shell/windows/fake_window_host.h"
#include "shell/windows/window_files.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::FakeWindowHost;
using Strings = std::vector<std::string>;

using tavrix::testing::file_text;

using tavrix::testing::write_text;

class WindowCommands : public ::testing::Test {
 protected:
  // The two functions capture the fixture and are asked again during calls, so a test can move now
  // or add a branding file midway.
  WindowCommands() {
    WindowCommandOptions options;
    options.brand_folders = [this] { return BrandFolders{brand_dir.path(), brand_dir.path()}; };
    options.now = [this] { return now; };
    register_window_commands(registry, host, options);
  }

  // window is the label the call claims to come from; an empty one means it came from no window.
  Result<json> call(const std::string& name, json args = json::object(), std::string window = "main") {
    return registry.call(name, std::move(args), ipc::CallContext{std::move(window)}).get();
  }

  testing::TempHome home;
  testing::TempDir brand_dir;  // no branding file: the brand is "Tavrix"
  std::chrono::system_clock::time_point now{std::chrono::milliseconds(1765870000123)};
  // Declared before registry, so it is destroyed after the commands that refer to it.
  FakeWindowHost host;
  ipc::Registry registry;
};

TEST_F(WindowCommands, BuildEachWindowOfTheTable) {
  struct Case {
    const char* command;
    json args;
    const char* label;
    const char* address;
    const char* title;
    WindowSize size;
    std::optional<WindowSize> min;
    bool maximized;
  };
  // The labels differ from row to row, so the windows can share one host without a clash. Values
  // in the address are percent-encoded: C:\My Project becomes C%3A%5CMy%20Project.
  const Case cases[] = {
      {"restore_main_window", json::object(), "main", "index.html?restoreEdit=true#/edit/graphic",
       "Tavrix (편집모드)", {1280, 800}, std::nullopt, true},
      {"open_alarm_window", json::object(), "popout_alarm", "index.html", "Tavrix 알람 제어반", {1200, 800},
       WindowSize{800, 600}, false},
      {"open_3d_window", json::object(), "popout_3d", "index.html", "Tavrix 3D 디지털 트윈 관제", {1280, 800},
       WindowSize{1024, 768}, false},
      {"open_bems_window", json::object(), "popout_bems", "index.html#/monitor/bems?popout=true",
       "Tavrix BEMS 에너지 대시보드", {1400, 900}, WindowSize{1024, 768}, false},
      {"open_security_window", json::object(), "security_dashboard", "index.html?security=true",
       "Tavrix 보안 관제 센터", {1000, 700}, WindowSize{800, 600}, false},
      {"open_popout_window", {{"pageId", "p1"}, {"projectPath", "C:\\My Project"}}, "popout_p1",
       "index.html?popout=true&pageId=p1&projectPath=C%3A%5CMy%20Project#/monitor/graphic", "Tavrix (팝아웃)",
       {1024, 768}, std::nullopt, false},
      {"open_new_project_window", {{"projectJson", "{\"name\":\"A B\"}"}}, "project_1765870000123",
       "index.html?mode=edit&newProject=%7B%22name%22%3A%22A%20B%22%7D#/edit/graphic", "Tavrix (편집모드)",
       {1280, 800}, std::nullopt, true},
      {"launch_viewer_window", json::object(), "viewer", "index.html?viewer=true#/monitor/graphic",
       "Tavrix (감시모드)", {1280, 800}, std::nullopt, true},
  };
  for (const auto& c : cases) {
    auto reply = call(c.command, c.args);
    ASSERT_TRUE(reply) << c.command << ": " << reply.error();
    EXPECT_EQ(*reply, json(nullptr)) << c.command;
    // Keep this copy alive, as spec below refers into it.
    const auto windows = host.windows();
    ASSERT_TRUE(windows.contains(c.label)) << c.command;
    const WindowSpec& spec = windows.at(c.label).spec;
    EXPECT_EQ(spec.address, c.address) << c.command;
    EXPECT_EQ(spec.title, c.title) << c.command;
    EXPECT_EQ(spec.inner_size.width, c.size.width) << c.command;
    EXPECT_EQ(spec.inner_size.height, c.size.height) << c.command;
    EXPECT_EQ(spec.min_inner_size.has_value(), c.min.has_value()) << c.command;
    // Guards the dereference: the check above reports a missing minimum but does not stop the
    // test.
    if (c.min && spec.min_inner_size) {
      EXPECT_EQ(spec.min_inner_size->width, c.min->width) << c.command;
      EXPECT_EQ(spec.min_inner_size->height, c.min->height) << c.command;
    }
    EXPECT_EQ(spec.maximized, c.maximized) << c.command;
  }
}

// A fixed window that is open gets show, focus and unminimize in that order; a pop-out is asked
// for again with create, and the host refuses the label.
TEST_F(WindowCommands, RaiseAnOpenFixedWindowButNeverAPopOut) {
  ASSERT_TRUE(call("open_bems_window"));
  host.clear_calls();
  ASSERT_TRUE(call("open_bems_window"));
  EXPECT_EQ(host.calls(), (Strings{"show popout_bems", "focus popout_bems", "unminimize popout_bems"}));

  const json popout = {{"pageId", "p1"}, {"projectPath", "/plant"}};
  ASSERT_TRUE(call("open_popout_window", popout));
  host.clear_calls();
  auto again = call("open_popout_window", popout);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, json(nullptr));
  EXPECT_EQ(host.calls(), (Strings{"create popout_p1"}));  // refused by the host, not raised

  // A page id the shell refuses as a label opens nothing and still answers null.
  auto blank = call("open_popout_window", {{"pageId", "p 1"}, {"projectPath", "/plant"}});
  ASSERT_TRUE(blank);
  EXPECT_EQ(*blank, json(nullptr));
  EXPECT_FALSE(host.windows().contains("popout_p 1"));
}

TEST_F(WindowCommands, OpenANewProjectWindowWithoutItsProjectWhenNoneIsGiven) {
  // The three texts count as no project; { } with a space inside does not, and is passed on as
  // %7B%20%7D.
  for (const char* empty : {"", "{}", "\"\""}) EXPECT_EQ(new_project_query(empty), "?mode=edit") << empty;
  EXPECT_EQ(new_project_query("{ }"), "?mode=edit&newProject=%7B%20%7D");
  // A time before the epoch gives 0, so the label has no minus sign.
  EXPECT_EQ(new_project_label(std::chrono::system_clock::time_point(std::chrono::milliseconds(-5))), "project_0");

  ASSERT_TRUE(call("open_new_project_window", {{"projectJson", "{}"}}));
  EXPECT_EQ(host.windows().at("project_1765870000123").spec.address, "index.html?mode=edit#/edit/graphic");
  // The same millisecond gives the same label: the host refuses it and the call still answers null.
  auto same = call("open_new_project_window", {{"projectJson", ""}});
  ASSERT_TRUE(same);
  EXPECT_EQ(host.windows().size(), 1u);
  now += std::chrono::milliseconds(1);
  ASSERT_TRUE(call("open_new_project_window", {{"projectJson", ""}}));
  EXPECT_TRUE(host.windows().contains("project_1765870000124"));
}

TEST_F(WindowCommands, ReuseAndReloadTheHiddenViewerWithTheProjectHandedOver) {
  const fs::path handover = home.app_data() / kViewerHandoverFileName;
  ASSERT_TRUE(call("launch_viewer_window", {{"projectJson", "{\"id\":1}"}}));
  EXPECT_EQ(file_text(handover), "{\"id\":1}");
  // The reply is the file's text as a JSON string, not the parsed object.
  EXPECT_EQ(*call("read_viewer_project"), json("{\"id\":1}"));

  // Hidden but still in the host, so the viewer is reused: shown, focused and reloaded, with no
  // create.
  host.hide("viewer");
  host.clear_calls();
  ASSERT_TRUE(call("launch_viewer_window", {{"projectJson", "{\"id\":2}"}}));
  EXPECT_EQ(host.calls(), (Strings{"show viewer", "focus viewer", "eval viewer window.location.reload()"}));
  EXPECT_EQ(file_text(handover), "{\"id\":2}");

  // Without a project the previous hand-over stays.
  ASSERT_TRUE(call("launch_viewer_window"));
  EXPECT_EQ(file_text(handover), "{\"id\":2}");

  fs::remove(handover);
  EXPECT_EQ(*call("read_viewer_project"), json(nullptr));
}

// The mode must match monitoring exactly; a capital letter, an empty text and edit lead to the
// edit title.
TEST_F(WindowCommands, SetTheTitleOfTheCallingWindowByMode) {
  host.add("main");
  struct Case { const char* mode; const char* title; };
  const Case cases[] = {
      {"monitoring", "Tavrix (감시모드)"},
      {"Monitoring", "Tavrix (편집모드)"},
      {"edit", "Tavrix (편집모드)"},
      {"", "Tavrix (편집모드)"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(call("update_window_mode", {{"mode", c.mode}}));
    EXPECT_EQ(host.windows().at("main").spec.title, c.title) << c.mode;
  }
  // The brand is looked up during the call, so a file added now changes the next title.
  write_text(brand_dir.path() / "odm_config.json", R"({"enabled": true, "brandName": "Acme"})");
  ASSERT_TRUE(call("update_window_mode", {{"mode", "monitoring"}}));
  EXPECT_EQ(host.windows().at("main").spec.title, "Acme (감시모드)");
}

TEST_F(WindowCommands, ControlTheCallingWindowAndLogAMissingOneOnce) {
  host.add("popout_alarm");
  // Two calls in a row, since window_maximize toggles: the first maximizes, the second undoes it.
  ASSERT_TRUE(call("window_maximize", json::object(), "popout_alarm"));
  ASSERT_TRUE(call("window_maximize", json::object(), "popout_alarm"));
  ASSERT_TRUE(call("toggle_devtools", json::object(), "popout_alarm"));
  ASSERT_TRUE(call("window_minimize", json::object(), "popout_alarm"));
  // Closing hides the window, so the host still has it and the checks below can read its state.
  ASSERT_TRUE(call("close_window", json::object(), "popout_alarm"));
  EXPECT_EQ(host.calls(), (Strings{"maximize popout_alarm", "unmaximize popout_alarm", "open_devtools popout_alarm",
                                   "minimize popout_alarm", "hide popout_alarm"}));
  const auto window = host.windows().at("popout_alarm");
  EXPECT_FALSE(window.maximized);
  EXPECT_FALSE(window.visible);
  EXPECT_TRUE(window.devtools);

  core::LogCapture log;
  // Three calls for a window that does not exist still answer null, but its label turns up in the
  // log just once.
  for (int i = 0; i < 3; ++i) {
    auto reply = call("window_minimize", json::object(), "popout_gone");
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, json(nullptr));
  }
  EXPECT_EQ(log.count("popout_gone"), 1u);

  for (const char* command : {"update_window_mode", "close_window", "window_minimize", "window_maximize",
                              "toggle_devtools"}) {
    // An empty caller label is an error, unlike an unknown one. The mode is passed throughout so
    // that a missing argument cannot be the reason for the failure.
    auto reply = call(command, {{"mode", "edit"}}, "");
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), kNotCalledFromWindowText);
  }
}

// Preferences live in a file named window-prefs- plus the user id; no user id and an empty one
// both mean default. Reading falls back to the same two values when there is no usable file.
TEST_F(WindowCommands, KeepWindowPreferencesPerUser) {
  const json fallback = {{"sidebar", true}, {"palette", true}};
  EXPECT_EQ(*call("get_window_prefs"), fallback);

  EXPECT_EQ(*call("set_window_prefs", {{"prefs", {{"sidebar", false}}}}), json(true));
  EXPECT_EQ(file_text(home.app_data() / "window-prefs-default.json"), "{\"sidebar\":false}");
  EXPECT_EQ(*call("get_window_prefs", {{"userId", ""}}), (json{{"sidebar", false}}));

  // The JSON value in the file comes back as it is, even when it is a list.
  write_text(home.app_data() / "window-prefs-kim.json", "[1,2]");
  EXPECT_EQ(*call("get_window_prefs", {{"userId", "kim"}}), json::array({1, 2}));
  write_text(home.app_data() / "window-prefs-lee.json", "{\"sidebar\": ");
  EXPECT_EQ(*call("get_window_prefs", {{"userId", "lee"}}), fallback);
  // The brackets balance, yet a nesting of 100000 levels is turned down and the fallback is given.
  write_text(home.app_data() / "window-prefs-deep.json", std::string(100000, '[') + std::string(100000, ']'));
  EXPECT_EQ(*call("get_window_prefs", {{"userId", "deep"}}), fallback);

  // User ids become part of a file name, so a slash, a backslash or two dots in a row are refused,
  // even in x..y: writing answers false, reading gives the fallback.
  for (const char* refused : {"..", "a\\b", "a/b", "x..y", "../default"}) {
    EXPECT_EQ(*call("set_window_prefs", {{"userId", refused}, {"prefs", 1}}), json(false)) << refused;
    EXPECT_EQ(*call("get_window_prefs", {{"userId", refused}}), fallback) << refused;
  }
  // The refused ids must not have changed the default user's file or left one in the parent
  // folder.
  EXPECT_EQ(file_text(home.app_data() / "window-prefs-default.json"), "{\"sidebar\":false}");
  EXPECT_FALSE(fs::exists(home.app_data().parent_path() / "default.json"));
}

// Built without the fixture, as these routines take the host and brand folders directly and need
// no registry.
TEST(TrayRoutines, ShowTheMainWindowOrTheAlarmWindow) {
  testing::TempDir brand_dir;
  FakeWindowHost host;
  host.add("main");
  host.hide("main");
  // Drops the hide above from the record, so that just the calls of the routine remain.
  host.clear_calls();
  restore_main_window(host, {brand_dir.path(), brand_dir.path()});
  EXPECT_EQ(host.calls(), (Strings{"show main", "focus main", "unminimize main"}));
  show_alarm_window(host, {brand_dir.path(), brand_dir.path()});
  EXPECT_TRUE(host.windows().contains("popout_alarm"));
}

}  // namespace
}  // namespace tavrix::shell
