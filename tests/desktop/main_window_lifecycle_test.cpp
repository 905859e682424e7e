// The built application's main window as a desktop program: a killed web process comes back by
// itself on the page that was open with the same user logged in, and the system log says so;
// closed from the title bar with no tray to show it again it ends the application (after its
// question about unsaved changes), also when its page hangs or under the guardian; a second
// start brings the running window back and ends. No session bus reaches these runs, so no tray.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_process.h"
#include "desktop/app_window_session.h"
#include "desktop/gtk_desktop_shell.h"
#include "desktop/gtk_window_host.h"
#include "shell/guardian/instance_channel.h"
#include "testing/file_text.h"
#include "testing/group_processes.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/dialog_keys.h"
#include "desktop/x_windows.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using tavrix::testing::file_text;

using XDisplay = std::unique_ptr<Display, int (*)(Display*)>;

XDisplay open_display() {
  return XDisplay(XOpenDisplay(tavrix::testing::XvfbDisplay::shared().display().c_str()), XCloseDisplay);
}

// The session bus address of nowhere: the tray finds no bus, so the main window has no tray.
std::string no_session_bus(const testing::AppWindowSession& session) {
  return "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (session.home() / "no-bus").string();
}

// The one window the window manager manages for `pid`, or 0.
Window only_window_of(Display* x, pid_t pid) {
  const auto windows = tavrix::testing::managed_windows_of(x, pid);
  return windows.size() == 1 ? windows.front() : 0;
}

// Started without a tray up to the login screen: the display open and the one main window found.
void start_to_login_screen(testing::AppWindowSession& session, XDisplay& x, Window& window) {
  ASSERT_TRUE(session.start({no_session_bus(session)})) << session.last();
  x = open_display();
  ASSERT_NE(x, nullptr);
  ASSERT_TRUE(session.wait_for_main()) << session.output();
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(wait_until([&] { return (window = only_window_of(x.get(), session.application().pid())) != 0; }, 60s));
}

// What the close button of the title bar does: the window manager is asked to close the window.
void close_from_title_bar(Display* x, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // asked for by the user
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x);
}

bool iconic(Display* x, Window window) {
  const Atom state = XInternAtom(x, "WM_STATE", False);
  const auto items = tavrix::testing::items_property(x, window, "WM_STATE", state);
  return items && !items->empty() && items->front() == 3;  // IconicState
}

// The running web processes of the application's group.
std::vector<pid_t> web_processes(pid_t group) {
  std::vector<pid_t> found;
  for (const auto& p : tavrix::testing::group_processes(group))
    if (p.name.starts_with("WebKitWebProc")) found.push_back(p.pid);
  return found;
}

// Logged in as the administrator on a new project, in edit mode.
void log_in(testing::AppWindowSession& session, const std::string& project) {
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  ASSERT_TRUE(session.create_project(project)) << session.last();
  ASSERT_TRUE(session.choose_project(project)) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
}

constexpr const char* kEditFrame = ".tv-app[data-mode=\"edit\"] [data-testid=status-bar]";

using DesktopMainWindow = testing::AppWindowTest;

TEST_F(DesktopMainWindow, AKilledPageComesBackLoggedInOnThePageItShowedAndTheSystemLogSaysSo) {
  testing::AppWindowSession session;
  ASSERT_TRUE(session.start({no_session_bus(session)})) << session.last();
  // The page is listed anew once its new process has loaded it.
  session.follow_first_page();
  ASSERT_NO_FATAL_FAILURE(log_in(session, "Plant R"));
  // Another screen than the one a login opens.
  ASSERT_TRUE(session.step("if (!location.hash.startsWith('#/edit/trend')) { location.hash = '#/edit/trend'; return ''; }"
                           "return document.querySelector('" + std::string(kEditFrame) + "') &&"
                           "  (sessionStorage.getItem('scada_open_route') || '').includes('/edit/trend') ? 'there' : '';",
                           "there"))
      << session.last();
  const pid_t pid = session.application().pid();
  std::vector<pid_t> before;
  ASSERT_TRUE(wait_until([&] { return (before = web_processes(pid)).size() == 1; }, 60s));
  ASSERT_EQ(::kill(before.front(), SIGKILL), 0);

  // A new process shows the same screen, logged in as the same user, by itself.
  EXPECT_TRUE(session.step("const now = document.querySelector('" + std::string(kEditFrame) + "');"
                           "if (now && !window.__submitted && location.hash.startsWith('#/edit/trend'))"
                           "  return sessionStorage.getItem('scada_user') + ' ' + $t('project-name')?.textContent.trim();"
                           // What the window shows meanwhile, for the failure message.
                           "return JSON.stringify({ hash: location.hash, frame: !!now, login: !!$t('login-screen'),"
                           "  error: $t('login-error')?.textContent ?? null, kept: sessionStorage.getItem('scada_open_route') });",
                           "admin Plant R", 90s))
      << session.last() << session.output();
  const auto after = web_processes(pid);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after.front(), before.front());

  const fs::path log = session.home() / "Documents/Tavrix/logs/system_log.json";
  EXPECT_TRUE(wait_until(
      [&] { return file_text(log).find("The web process of window 'main' ended unexpectedly (crash)") != std::string::npos; },
      30s))
      << file_text(log);
  EXPECT_NE(file_text(log).find("The page is reloaded at once"), std::string::npos) << file_text(log);

  EXPECT_EQ(session.finish(), 0) << session.output();
}

TEST_F(DesktopMainWindow, ClosedWithoutATrayAfterItsQuestionTheApplicationEnds) {
  testing::AppWindowSession session;
  XDisplay x{nullptr, XCloseDisplay};
  Window window = 0;
  ASSERT_NO_FATAL_FAILURE(start_to_login_screen(session, x, window));
  ASSERT_NO_FATAL_FAILURE(log_in(session, "Plant C"));
  ASSERT_TRUE(session.step("if (!app) return ''; app.setHasUnsavedChanges(true); return app.hasUnsavedChanges ? 'edited' : '';",
                           "edited"))
      << session.last();

  // The title bar's close asks about the change first; cancelled, nothing closes.
  close_from_title_bar(x.get(), window);
  const std::string question = "const d = $t('confirm-dialog'); if (!d || !d.textContent.includes('저장')) return '';";
  ASSERT_TRUE(session.step(question + "$btn(d, '취소').click(); return 'cancelled';", "cancelled")) << session.last();
  EXPECT_TRUE(session.step("return $t('confirm-dialog') ? '' : 'open';", "open")) << session.last();
  // Edited again: the autosave, 5 s after a change, may have saved the first one meanwhile.
  EXPECT_TRUE(session.step("if (!app) return ''; app.setHasUnsavedChanges(true); return app.hasUnsavedChanges ? 'unsaved' : JSON.stringify({ hash: location.hash });",
                           "unsaved"))
      << session.last();

  // Asked again and answered "do not save": the application ends, exit code 0.
  close_from_title_bar(x.get(), window);
  ASSERT_TRUE(session.step(question + "return 'asked';", "asked")) << session.last() << session.output();
  // The click ends the page with the application, often before the answer to the click gets out:
  // the question is answered on the dialog the script finds, until the application has ended.
  const std::string answer = std::string("(() => { ") + testing::kPageHelpers + question +
                             "$btn(d, '저장 안 함').click(); return 'clicked'; })()";
  std::optional<int> code;
  EXPECT_TRUE(wait_until(
      [&] {
        (void)session.inspector().evaluate(session.main(), answer);
        return (code = session.application().wait_exit(1s)).has_value();
      },
      60s))
      << session.output();
  EXPECT_EQ(code, 0) << session.output();
  EXPECT_NE(session.output().find(kClosedWithoutTrayLine), std::string::npos) << session.output();
}

TEST_F(DesktopMainWindow, TheLoginScreenClosesFromTheTitleBarAndSoDoesAPageThatHangs) {
  {
    testing::AppWindowSession session;
    XDisplay x{nullptr, XCloseDisplay};
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(start_to_login_screen(session, x, window));
    close_from_title_bar(x.get(), window);
    EXPECT_EQ(session.application().wait_exit(60s), 0) << session.output();
  }
  {
    testing::AppWindowSession session;
    XDisplay x{nullptr, XCloseDisplay};
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(start_to_login_screen(session, x, window));
    ASSERT_NO_FATAL_FAILURE(log_in(session, "Plant H"));
    // The page's script never returns again. A page that reloads meanwhile (the login may still be
    // settling) takes the hang with it, so a fresh page is hung again; the page counts as hung
    // once the inspector has had no answer twice in a row, which a reload's moment is not.
    int unanswered = 0;
    ASSERT_TRUE(wait_until(
        [&] {
          const auto seen = session.inspector().evaluate(session.main(), "window.__hung ? 'hung' : 'fresh'");
          if (!seen) return ++unanswered >= 2;
          unanswered = 0;
          if (*seen == "fresh")
            (void)session.inspector().evaluate(session.main(),
                                               "window.__hung = true; setTimeout(() => { for (;;) {} }, 200); 'set'");
          return false;
        },
        60s));
    close_from_title_bar(x.get(), window);
    // The page never takes the request: the window closes without it once the engine finds the
    // page hung, or at once when asked again after the page has had its time.
    std::optional<int> exit_code = session.application().wait_exit(
        std::chrono::duration_cast<std::chrono::seconds>(GtkWindowHost::kCloseAnswerBound) + 1s);
    if (!exit_code) {
      close_from_title_bar(x.get(), window);
      exit_code = session.application().wait_exit(60s);
    }
    EXPECT_EQ(exit_code, 0) << session.output();
    // Closed without the page: after waiting for its answer, or at once where the engine already
    // knew the page hung.
    const std::string output = session.output();
    EXPECT_TRUE(output.find("did not take the close request") != std::string::npos ||
                output.find("cannot answer the close request") != std::string::npos)
        << output;
  }
}

TEST_F(DesktopMainWindow, ASecondStartShowsTheRunningWindowAgainAndEnds) {
  testing::AppWindowSession session;
  XDisplay x{nullptr, XCloseDisplay};
  Window window = 0;
  ASSERT_NO_FATAL_FAILURE(start_to_login_screen(session, x, window));
  const pid_t pid = session.application().pid();
  XIconifyWindow(x.get(), window, DefaultScreen(x.get()));
  XFlush(x.get());
  ASSERT_TRUE(wait_until([&] { return iconic(x.get(), window); }, 30s));

  for (const std::vector<std::string>& args : {std::vector<std::string>{"--child"}, std::vector<std::string>{}}) {
    app::testing::AppProcess second(session.home(), args, {"DISPLAY=" + tavrix::testing::XvfbDisplay::shared().display()},
                                    "second.txt");
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.wait_exit(60s), 0) << second.output();
    EXPECT_NE(second.output().find(shell::kShownRunningLine), std::string::npos) << second.output();
    EXPECT_TRUE(wait_until([&] { return !iconic(x.get(), window); }, 30s));
    EXPECT_EQ(only_window_of(x.get(), pid), window);
    XIconifyWindow(x.get(), window, DefaultScreen(x.get()));
    XFlush(x.get());
    ASSERT_TRUE(wait_until([&] { return iconic(x.get(), window); }, 30s));
  }
  EXPECT_EQ(session.finish(), 0) << session.output();
}

TEST_F(DesktopMainWindow, UnderTheGuardianAClosedWindowEndsBothWithoutARestart) {
  testing::AppWindowSession session;
  // No "--child": the guardian starts the application.
  ASSERT_TRUE(session.start({no_session_bus(session)}, {})) << session.last();
  session.follow_first_page();
  XDisplay x = open_display();
  ASSERT_NE(x, nullptr);
  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  // The application is the guardian's child, in its process group.
  const pid_t group = session.application().pid();
  Window window = 0;
  ASSERT_TRUE(wait_until(
      [&] {
        const auto clients = tavrix::testing::items_property(x.get(), DefaultRootWindow(x.get()), "_NET_CLIENT_LIST", XA_WINDOW);
        if (!clients) return false;
        for (const unsigned long client : *clients) {
          const auto owner = tavrix::testing::items_property(x.get(), client, "_NET_WM_PID", XA_CARDINAL);
          if (owner && owner->size() == 1 && ::getpgid(static_cast<pid_t>(owner->front())) == group) window = client;
        }
        return window != 0;
      },
      60s));
  close_from_title_bar(x.get(), window);
  EXPECT_EQ(session.application().wait_exit(60s), 0) << session.output();
  const std::string log = file_text(session.home() / "Documents/Tavrix/logs/system_log.json");
  EXPECT_NE(log.find("[Guardian] CLEAN_EXIT"), std::string::npos) << log << session.output();
  EXPECT_EQ(log.find("AUTO_RESTART"), std::string::npos) << log;
}

// A real click of the display's pointer on the centre of the element `find` names in the page
// of `target`, whose window is `window`; the page counts the clicks it hears.
void click_centre(testing::AppWindowSession& session, Display* x, Window window, const std::string& target,
                  const std::string& find) {
  const std::string script = std::string("(() => { ") + testing::kPageHelpers + "const el = " + find +
                             "; const r = el?.getBoundingClientRect(); if (!r || !r.width) return '';"
                             "if (window.__clicks === undefined) { window.__clicks = 0;"
                             "  document.addEventListener('click', () => ++window.__clicks, true); }"
                             "return JSON.stringify([Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]); })()";
  std::string found;
  ASSERT_TRUE(wait_until([&] { return !(found = session.inspector().evaluate(target, script).value_or("")).empty(); }, 60s));
  const auto at = nlohmann::json::parse(found, nullptr, false);
  ASSERT_TRUE(at.is_array()) << found;
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &root_x, &root_y, &child);
  XTestFakeMotionEvent(x, -1, root_x + at[0].get<int>(), root_y + at[1].get<int>(), CurrentTime);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
}

TEST_F(DesktopMainWindow, TheFirstClickInEachNewWindowIsTaken) {
  testing::AppWindowSession session;
  XDisplay x{nullptr, XCloseDisplay};
  Window main_window = 0;
  ASSERT_NO_FATAL_FAILURE(start_to_login_screen(session, x, main_window));
  const pid_t pid = session.application().pid();
  const std::string theme = session.inspector().evaluate(session.main(), "document.querySelector('.tv-login').dataset.themeName").value_or("");
  ASSERT_NO_FATAL_FAILURE(click_centre(session, x.get(), main_window, session.main(), "$t('login-theme')"));
  EXPECT_TRUE(session.step("return String(window.__clicks);", "1")) << session.last();
  EXPECT_TRUE(session.step("return $t('login-screen').dataset.themeName;", theme == "dark" ? "light" : "dark")) << session.last();

  // A pop-out opened from the logged-in window.
  ASSERT_TRUE(session.create_project("Plant F")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant F")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();
  ASSERT_TRUE(session.step("window.__TAVRIX__.core.invoke('open_alarm_window', {}); return 'asked';", "asked")) << session.last();
  const std::string popout = session.other_window_with("alarm-tab-db", 60s);
  ASSERT_FALSE(popout.empty());
  Window popout_window = 0;
  ASSERT_TRUE(wait_until(
      [&] {
        for (const Window w : tavrix::testing::managed_windows_of(x.get(), pid))
          if (w != main_window) popout_window = w;
        return popout_window != 0;
      },
      60s));
  ASSERT_NO_FATAL_FAILURE(click_centre(session, x.get(), popout_window, popout, "$t('alarm-tab-db')"));
  EXPECT_TRUE(session.step_in(popout, "return String(window.__clicks);", "1")) << session.last();
  EXPECT_EQ(session.finish(), 0) << session.output();
}

}  // namespace
}  // namespace tavrix::desktop
