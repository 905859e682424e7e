// The windows under a private X display, with pages of the test's own: the bridge, events, the
// close rule, refused frames and navigations, the recovery of a hung page, and calls from other
// threads.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "testing/missing_tool.h"
#include "desktop/bridge_dispatch.h"
#include "desktop/bridge_message.h"
#include "desktop/close_action.h"
#include "desktop/desktop_fixture.h"
#include "desktop/gtk_window_host.h"
#include "desktop/main_thread.h"
#include "shell/app_context.h"
#include "shell/windows/embedded_files.h"
#include "shell/windows/shell_permissions.h"
#include "shell/windows/window_labels.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;
using tavrix::testing::pump_for;
using tavrix::testing::pump_until;

// The page's helpers: `shell` is the bridge, `report` sends one line to the test.
std::string page(const std::string& script, const std::string& body = "") {
  // The body comes before the script, so the script finds its elements already parsed. `report`
  // returns the promise of the invoke, so a page that awaits each report fixes the order in which
  // the lines reach the test.
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>test</title></head><body>" + body +
         "<script>\nconst shell = window.__TAVRIX__;\n"
         "const report = (text) => shell.core.invoke('report', { text: String(text) });\n" +
         script + "\n</script></body></html>";
}

// Fields not set here keep the defaults of WindowSpec; the snapshot test sets `maximized` on the
// result before it creates the window.
shell::WindowSpec spec(const std::string& label, const std::string& address, const std::string& title) {
  shell::WindowSpec s;
  s.label = label;
  s.address = address;
  s.title = title;
  s.inner_size = {640, 480};
  return s;
}

// Finds a window by its exact title among the toplevels of this process. GTK lists hidden windows
// too, so nullptr means that no window bears the title, because it was destroyed or renamed, and
// not that it is out of sight. With equal titles the last one listed wins, so the tests give each
// window a title of its own.
GtkWindow* toplevel_titled(const std::string& title) {
  GtkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* it = all; it != nullptr; it = it->next) {
    auto* window = GTK_WINDOW(it->data);
    const char* t = gtk_window_get_title(window);
    // An untitled window gives a null title, which must not reach the string comparison.
    if (t != nullptr && title == t) found = window;
  }
  // Frees the list alone; the windows belong to GTK, and the returned pointer is good just as long
  // as its window lives.
  g_list_free(all);
  return found;
}

// The test's own thread serves as the GTK main thread here. Page reports, events and close
// requests get through while that thread pumps the loop, so a test waits with pump_until or
// wait_report instead of sleeping.
class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string error = tavrix::testing::start_desktop_display();
    if (!error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + error);
    reports_.register_on(registry_);
    // A fixed answer, so that a page's "version 1.2.235" proves the whole way to a command and
    // back.
    registry_.add_sync("get_app_version", {}, [](const ipc::Args&, const ipc::CallContext&) -> Result<nlohmann::json> {
      return nlohmann::json("1.2.235");
    });
    main_ = std::make_unique<MainThread>();
    WindowHostOptions options;
    // A small rule of the test's own: "popout_a b" fails it for its space, and an empty label
    // fails too.
    options.is_valid_label = [](std::string_view label) { return !label.empty() && label.find(' ') == std::string_view::npos; };
    options.is_granted = tavrix::testing::test_is_granted;
    options.hardware_acceleration = false;
    options.api_base = "http://127.0.0.1:40123/api";
    // The host is built on *main_, so main_ has to exist first and has to outlive it.
    host_ = std::make_unique<GtkWindowHost>(*main_, pages_.source(), options);
    host_->attach(registry_);
  }

  // GoogleTest runs this even when SetUp returned early for want of a display, and then both
  // pointers are still null. Otherwise the main thread object is stopped first, and the host goes
  // before the object it was built on.
  void TearDown() override {
    if (main_) main_->stop();
    host_.reset();
    main_.reset();
  }

  bool open(const std::string& label, const std::string& address, const std::string& title) {
    return host_->create(spec(label, address, title));
  }
  // `line` carries the label of the reporting window in front, as in "main: ready", so equal pages
  // in several windows can be told apart.
  bool wait_report(const std::string& line, std::chrono::milliseconds timeout = 20s) {
    return pump_until([&] { return reports_.saw(line); }, timeout);
  }
  std::string all_reports() const {
    std::string text;
    for (const auto& l : reports_.lines()) text += l + "\n";
    return text;
  }

  tavrix::testing::TempHome home_;
  // Declared before host_, which takes its page source from it, so it is destroyed after the host.
  tavrix::testing::TestPages pages_;
  ipc::Registry registry_;
  tavrix::testing::Reports reports_;
  std::unique_ptr<MainThread> main_;
  std::unique_ptr<GtkWindowHost> host_;
};

// The page awaits each step, so once "listening" has arrived the five earlier lines are there too
// and can be checked without further waits.
TEST_F(WindowHostTest, PageCallsCommandsAndReceivesTheEventsItListensTo) {
  pages_.add("/index.html", page(R"JS(
    (async () => {
      await report('globals ' + ['__TAVRIX_INTERNALS__', '__TAVRIX_IPC__', '__TAVRIX__'].every((n) => window[n] === shell));
      await report('label ' + await shell.window.label());
      await report('api ' + shell.apiBase);
      await report('version ' + await shell.core.invoke('get_app_version', {}));
      try { await shell.core.invoke('no_such_command', {}); } catch (e) { await report('rejected ' + e); }
      await shell.event.listen('tag-updates', (p) => report('event ' + JSON.stringify(p)));
      await report('listening');
    })();
  )JS"));
  EXPECT_FALSE(host_->has_subscribers());
  // The page is registered as "/index.html"; the query and the fragment of the address must not
  // keep it from being found.
  ASSERT_TRUE(open("main", "index.html?x=1#/edit", "Tavrix test main"));
  ASSERT_TRUE(wait_report("main: listening")) << all_reports();
  EXPECT_TRUE(reports_.saw("main: globals true"));
  EXPECT_TRUE(reports_.saw("main: label main"));
  EXPECT_TRUE(reports_.saw("main: api http://127.0.0.1:40123/api")) << all_reports();
  EXPECT_TRUE(reports_.saw("main: version 1.2.235"));
  EXPECT_TRUE(reports_.saw("main: rejected " + ipc::not_found_text("no_such_command"))) << all_reports();
  EXPECT_TRUE(host_->has_subscribers());

  // Engines emit from their own threads and never wait for the window.
  std::thread engine([&] {
    // No page listens to this name, so its payload must not turn up in a report.
    host_->emit("backend-alarms-updated", R"({"ignored":true})");
    host_->emit("tag-updates", R"({"key":"TEMP","type":"AI","value":"21.50"})");
  });
  // The join holds the main loop. An emit that waited for the window would never return, and the
  // test would hang here.
  engine.join();
  // The payload is handed over as JSON text and reaches the listener as a value; stringified again
  // it gives the same text, with "21.50" still a string.
  ASSERT_TRUE(wait_report(R"(main: event {"key":"TEMP","type":"AI","value":"21.50"})")) << all_reports();
  // Leaves the unwanted event time to arrive before its absence is checked.
  pump_for(100ms);
  for (const auto& line : reports_.lines()) EXPECT_EQ(line.find("ignored"), std::string::npos) << line;

  // A reloaded page starts without listeners.
  ASSERT_TRUE(host_->eval_script("main", "window.location.reload()"));
  // The first load left seven lines: six of its script and the event. The reloaded script's fifth
  // line, "rejected", makes twelve, and its listen call comes right after that, which is what the
  // next wait is for.
  ASSERT_TRUE(pump_until([&] { return reports_.lines().size() >= 12; })) << all_reports();
  EXPECT_TRUE(pump_until([&] { return host_->has_subscribers(); }));
}

// Two windows load the same page under different labels, so a difference in the outcome comes from
// the label alone. Each refusal is caught and reported, so the script still reaches its last line,
// "version", which also shows that a registered command answers in both windows.
TEST_F(WindowHostTest, ShellOperationsFollowTheWindowsPermissions) {
  pages_.add("/index.html", page(R"JS(
    (async () => {
      const label = await shell.window.label();
      const attempt = async (name, call) => {
        try { await call(); await report(name + ' ok'); } catch (e) { await report(name + ' refused ' + e); }
      };
      await attempt('listen', () => shell.event.listen('tag-updates', () => {}));
      await attempt('title', () => shell.window.setTitle('renamed ' + label));
      await attempt('minimize', () => shell.window.minimize());
      await report('version ' + await shell.core.invoke('get_app_version', {}));
    })();
  )JS"));
  ASSERT_TRUE(open("popout_p1", "index.html", "t-popout"));
  ASSERT_TRUE(open("project_1700000000000", "index.html", "t-project"));
  ASSERT_TRUE(wait_report("popout_p1: version 1.2.235")) << all_reports();
  ASSERT_TRUE(wait_report("project_1700000000000: version 1.2.235")) << all_reports();
  EXPECT_TRUE(reports_.saw("popout_p1: listen ok"));
  EXPECT_TRUE(reports_.saw("popout_p1: title ok"));
  // Looks at the GTK window itself, as "title ok" tells only that the call was answered.
  EXPECT_NE(toplevel_titled("renamed popout_p1"), nullptr);
  EXPECT_TRUE(reports_.saw("popout_p1: minimize refused " +
                           permission_denied_text("popout_p1", "plugin:window|minimize")));
  const std::string project = "project_1700000000000";
  EXPECT_TRUE(reports_.saw(project + ": listen refused " + permission_denied_text(project, "plugin:event|listen")));
  EXPECT_TRUE(reports_.saw(project + ": title refused " + permission_denied_text(project, "plugin:window|set_title")));
  // The refused call must leave the old title in place.
  EXPECT_NE(toplevel_titled("t-project"), nullptr);
}

TEST_F(WindowHostTest, FramesOfOtherOriginsGetNoBridgeAndTheirMessagesAreRefused) {
  // A frame of an opaque origin: no bridge of its own, none reachable in the top frame, and what
  // it posts to the handler directly (without the secret, or with a guessed one) is refused.
  const std::string frame = R"HTML(<script>
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavrix;
    const out = { own: typeof window.__TAVRIX__, handler: !!handler };
    try { out.top = typeof window.top.__TAVRIX__; } catch (e) { out.top = 'blocked'; }
    const message = (secret) => JSON.stringify({ kind: 'invoke', name: 'report', args: { text: 'from the frame' }, secret });
    const post = (text) => handler ? handler.postMessage(text).then(() => 'answered', (e) => 'refused ' + e.message) : Promise.resolve('none');
    Promise.all([post(message(undefined)), post(message('00'.repeat(32)))]).then((results) => {
      out.results = results;
      parent.postMessage(JSON.stringify(out), '*');
    });
  </script>)HTML";
  // Percent-encodes the frame for a data: address: ASCII letters and digits stay, other bytes
  // become % and two hex digits, so '<' (0x3C) becomes "%3C". Without this the quotes in the
  // script would end the src attribute. The unsigned char keeps the shift and the table index
  // within range.
  std::string encoded;
  for (unsigned char c : frame) {
    static const char* hex = "0123456789ABCDEF";
    if (std::isalnum(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 15];
    }
  }
  // The frame has no bridge to report with, so it posts its findings to the top page, which passes
  // them on.
  pages_.add("/index.html", page(R"JS(
    window.addEventListener('message', (e) => report('frame ' + e.data));
  )JS", "<iframe src=\"data:text/html," + encoded + "\"></iframe>"));
  ASSERT_TRUE(open("main", "index.html", "t-frames"));
  ASSERT_TRUE(pump_until([&] { return reports_.saw_prefix("main: frame "); })) << all_reports();
  const std::string refused = std::string("refused ") + kBridgeRefusedText;
  // Compared as parsed JSON, so the order of the keys does not matter. The two results stand for
  // the post without a secret and the one with a guessed secret.
  const nlohmann::json want = {
      {"own", "undefined"}, {"handler", true}, {"top", "blocked"}, {"results", {refused, refused}}};
  for (const auto& line : reports_.lines()) {
    if (line.rfind("main: frame ", 0) == 0) {
      // 12 is the length of "main: frame "; what follows is the frame's JSON.
      EXPECT_EQ(nlohmann::json::parse(line.substr(12)), want) << line;
    }
    // This text would show up if the `report` command had run for one of the frame's messages.
    EXPECT_EQ(line.find("from the frame"), std::string::npos) << line;
  }
}

// sessionStorage outlives a reload, so it numbers the loads. Load 0 tries a data: address and load
// 1 a foreign http one. If the navigation is refused, the page lives on, its 700 ms timer reports
// "still" and reloads; had it gone through, the timer would have died with the page and "loaded 2"
// would never come. Load 2 ends the chain.
TEST_F(WindowHostTest, WindowsShowOnlyTheApplicationsPages) {
  pages_.add("/index.html", page(R"JS(
    (async () => {
      const step = Number(sessionStorage.getItem('step') || '0');
      sessionStorage.setItem('step', String(step + 1));
      await report('loaded ' + step);
      await report('open ' + (window.open('https://example.invalid/') === null));
      if (step === 0) location.href = 'data:text/html,<title>away</title>';
      if (step === 1) location.href = 'http://127.0.0.1:1/away';
      if (step >= 2) return;
      setTimeout(() => { report('still ' + step).then(() => location.reload()); }, 700);
    })();
  )JS"));
  ASSERT_TRUE(open("main", "index.html", "t-navigation"));
  ASSERT_TRUE(wait_report("main: loaded 2")) << all_reports();
  EXPECT_TRUE(reports_.saw("main: still 0"));
  EXPECT_TRUE(reports_.saw("main: still 1"));
  EXPECT_TRUE(reports_.saw("main: open true"));
  EXPECT_NE(toplevel_titled("t-navigation"), nullptr);
}

// All three windows listen for the close request, so one sent to the wrong window would be counted
// as well.
TEST_F(WindowHostTest, ClosingMainAsksItsPageViewerHidesOthersAreDestroyed) {
  pages_.add("/index.html", page(R"JS(
    (async () => {
      await shell.event.listen('main-close-requested', (p) => report('close requested ' + JSON.stringify(p)));
      await report('ready');
    })();
  )JS"));
  ASSERT_TRUE(open("main", "index.html", "t-main"));
  ASSERT_TRUE(open("viewer", "index.html", "t-viewer"));
  ASSERT_TRUE(open("popout_alarm", "index.html", "t-alarm"));
  ASSERT_TRUE(wait_report("main: ready") && wait_report("viewer: ready") && wait_report("popout_alarm: ready"))
      << all_reports();
  EXPECT_FALSE(open("main", "index.html", "t-main-2"));   // one window per label
  EXPECT_FALSE(open("popout_a b", "index.html", "t-bad"));  // refused by the label rule

  // Asks for a close as the title bar's button does, so the host's close rule decides what becomes
  // of the window.
  gtk_window_close(toplevel_titled("t-main"));
  ASSERT_TRUE(wait_report("main: close requested null")) << all_reports();
  gtk_window_close(toplevel_titled("t-viewer"));
  gtk_window_close(toplevel_titled("t-alarm"));
  pump_for(200ms);
  // Only main heard of it, once; main stays shown, viewer is hidden, the pop-out is gone.
  std::size_t requests = 0;
  for (const auto& line : reports_.lines()) requests += line.find("close requested") != std::string::npos;
  EXPECT_EQ(requests, 1u) << all_reports();

  // The same questions from a command's thread, carried to the main thread.
  std::atomic<int> done{0};
  // Each starts as the opposite of the expected answer, so a call that never stored its result
  // fails the test.
  bool main_exists = false, viewer_exists = false, alarm_exists = true;
  std::thread worker([&] {
    main_exists = host_->exists("main");
    viewer_exists = host_->exists("viewer");
    alarm_exists = host_->exists("popout_alarm");
    done = 1;
  });
  // The loop has to run before the join: the worker's calls are answered on this thread, and
  // joining at once would leave both waiting for each other.
  ASSERT_TRUE(pump_until([&] { return done.load() == 1; }));
  worker.join();
  EXPECT_TRUE(main_exists);
  EXPECT_TRUE(viewer_exists);
  EXPECT_FALSE(alarm_exists);
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(toplevel_titled("t-main"))));
  // The lookup still finds the viewer because GTK lists hidden toplevels; the pop-out, being
  // destroyed, is not found below.
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(toplevel_titled("t-viewer"))));
  EXPECT_EQ(toplevel_titled("t-alarm"), nullptr);

  EXPECT_TRUE(host_->show("viewer"));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(toplevel_titled("t-viewer"))));
  EXPECT_TRUE(host_->set_title("viewer", "Tavrix (감시모드)"));
  EXPECT_NE(toplevel_titled("Tavrix (감시모드)"), nullptr);
  // The label of a destroyed window is refused with false.
  EXPECT_FALSE(host_->show("popout_alarm"));
  EXPECT_FALSE(host_->eval_script("popout_alarm", "1"));
}

TEST_F(WindowHostTest, AHungPageIsRecoveredInANewWebProcess) {
  // The first load spins forever; scripts handed to it never run. The reload after recovery
  // gets the same address again and finishes.
  int served = 0;
  // The loop starts after the report has been answered; spinning at once could keep the line from
  // getting out.
  pages_.add("/busy.html", page(R"JS(
    report('spinning').then(() => { for (;;) {} });
  )JS"));
  ASSERT_TRUE(open("main", "busy.html", "t-busy"));
  ASSERT_TRUE(wait_report("main: spinning")) << all_reports();
  pump_for(200ms);
  // Counted before the page is exchanged under the same path, so the load that recovery causes can
  // be told from the first one.
  served = pages_.requests("/busy.html");
  pages_.add("/busy.html", page("report('recovered');"));
  // True here means that the script was handed over, not that it ran; the check after the pause
  // shows that it did not.
  ASSERT_TRUE(host_->eval_script("main", "report('script ran')"));
  pump_for(300ms);
  EXPECT_FALSE(reports_.saw("main: script ran"));

  std::atomic<bool> recovered{false};
  // Called from a second thread while wait_report keeps the main loop going on this one.
  std::thread detector([&] { recovered = host_->recover("main"); });
  ASSERT_TRUE(wait_report("main: recovered")) << all_reports();
  detector.join();
  EXPECT_TRUE(recovered);
  // Exactly one more request: the recovery loaded the address once and did not repeat it.
  EXPECT_EQ(pages_.requests("/busy.html"), served + 1);
  EXPECT_FALSE(host_->recover("popout_gone"));
}

TEST_F(WindowHostTest, SnapshotOfAMaximizedWindowIsKeptAsAnArtefact) {
  pages_.add("/index.html", page("report('drawn');", "<h1 style=\"color:#2060a0\">Tavrix</h1>"));
  shell::WindowSpec main = spec("main", "index.html", "t-snapshot");
  main.maximized = true;
  ASSERT_TRUE(host_->create(main));
  ASSERT_TRUE(wait_report("main: drawn")) << all_reports();
  // Maximizing takes effect while the loop runs, so it is polled. A missing answer counts as "not
  // yet" in both waits: false here, true in the wait for the unmaximized state.
  EXPECT_TRUE(pump_until([&] { return host_->is_maximized("main").value_or(false); }, 5s));
  EXPECT_TRUE(host_->set_maximized("main", false));
  EXPECT_TRUE(pump_until([&] { return !host_->is_maximized("main").value_or(true); }, 5s));

  std::string png;
  bool done = false;
  // The picture arrives through the callback while the loop is pumped, so `png` may be read only
  // after `done` is set.
  host_->snapshot("main", [&](std::string bytes) {
    png = std::move(bytes);
    done = true;
  });
  ASSERT_TRUE(pump_until([&] { return done; }));
  ASSERT_GT(png.size(), 8u);
  // A PNG file starts with the byte 0x89 followed by these three letters; the size check before it
  // covers the 8-byte signature.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto folder = std::filesystem::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "desktop-test-page.png", std::ios::binary) << png;
}

// The main window as the application declares it, showing the embedded front end: its script
// runs far enough to set the window's title through the bridge, and the picture is kept.
TEST(EmbeddedFrontEnd, MainWindowShowsItAndIsPhotographed) {
  const std::string error = tavrix::testing::start_desktop_display();
  if (!error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + error);
  tavrix::testing::TempHome home;
  MainThread main;
  WindowHostOptions options;
  // The application's own label and permission rules, not the test's: the front end must be
  // allowed to set its title under them.
  options.is_valid_label = shell::is_valid_window_label;
  options.is_granted = shell::is_shell_operation_granted;
  options.hardware_acceleration = false;
  // Serves the embedded files by moving type and bytes into the host's page structure, with no
  // server in between.
  GtkWindowHost host(main, [](std::string_view address) {
    shell::ServedFile file = shell::serve_embedded(shell::ui_files(), address);
    return ServedPage{std::move(file.media_type), std::move(file.bytes)};
  }, options);
  ipc::Registry registry;
  host.attach(registry);

  shell::WindowSpec spec = shell::declared_main_window();
  // A marker title. The wait below ends when no window bears it any more, which is how the page's
  // own title call is noticed.
  spec.title = "t-front-end";
  ASSERT_TRUE(host.create(spec));
  ASSERT_TRUE(pump_until([&] {
    GtkWindow* window = toplevel_titled("t-front-end");
    return window == nullptr;  // renamed by the page
  })) << "the front end never set the window's title";
  pump_for(1s);  // fonts and the first frames

  std::string png;
  bool done = false;
  host.snapshot("main", [&](std::string bytes) {
    png = std::move(bytes);
    done = true;
  });
  ASSERT_TRUE(pump_until([&] { return done; }));
  ASSERT_GT(png.size(), 1000u);
  const auto folder = std::filesystem::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "desktop-main-window.png", std::ios::binary) << png;
  // Stopped before the locals go out of scope; the host, declared later, is then destroyed before
  // `main`, the same order as in the fixture's TearDown.
  main.stop();
}

}  // namespace
}  // namespace tavrix::desktop
