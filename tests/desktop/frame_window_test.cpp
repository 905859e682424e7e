// The front end's frame in a real window: its heartbeats reach the watchdog, which recovers the
// page once it stops answering; a close with unsaved work asks and "취소" keeps the window; the
// exit ends the process while the back end accepts connections but never answers.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_fixture.h"
#include "desktop/embedded_main_window.h"
#include "desktop/page_state.h"
#include "shell/guardian/crash_detector.h"
#include "testing/loopback_port.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;
using tavrix::testing::pump_for;
using tavrix::testing::pump_until;

// The windows as the watchdog sees them, noting each finished recovery: the detector is stopped
// only after one returned, since it waits on the main loop meanwhile.
class NotingHost final : public shell::WindowHost {
 public:
  explicit NotingHost(shell::WindowHost& host) : host_(host) {}
  std::atomic<int> recovered{0};

  bool exists(std::string_view l) override { return host_.exists(l); }
  bool create(const shell::WindowSpec& s) override { return host_.create(s); }
  bool show(std::string_view l) override { return host_.show(l); }
  bool focus(std::string_view l) override { return host_.focus(l); }
  bool unminimize(std::string_view l) override { return host_.unminimize(l); }
  bool hide(std::string_view l) override { return host_.hide(l); }
  bool minimize(std::string_view l) override { return host_.minimize(l); }
  std::optional<bool> is_maximized(std::string_view l) override { return host_.is_maximized(l); }
  bool set_maximized(std::string_view l, bool m) override { return host_.set_maximized(l, m); }
  std::optional<bool> is_devtools_open(std::string_view l) override { return host_.is_devtools_open(l); }
  bool set_devtools_open(std::string_view l, bool o) override { return host_.set_devtools_open(l, o); }
  bool set_title(std::string_view l, std::string_view t) override { return host_.set_title(l, t); }
  bool eval_script(std::string_view l, std::string_view s) override { return host_.eval_script(l, s); }
  bool recover(std::string_view l) override {
    const bool done = host_.recover(l);
    ++recovered;
    return done;
  }

 private:
  shell::WindowHost& host_;
};

GtkWindow* front_end_window() {
  GtkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* it = all; it != nullptr; it = it->next) {
    const char* title = gtk_window_get_title(GTK_WINDOW(it->data));
    if (title != nullptr && std::string_view(title).starts_with("Tavrix")) found = GTK_WINDOW(it->data);
  }
  g_list_free(all);
  return found;
}

class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string error = tavrix::testing::start_desktop_display();
    if (!error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + error);
    ASSERT_GT(back_end_.port(), 0);
    testing::EmbeddedWindowOptions options;
    options.api_base = "http://127.0.0.1:" + std::to_string(back_end_.port()) + "/api";
    options.app_data_dir = home_.root();
    options.exit_process = [this](int code) { exit_code_ = code; };
    window_ = std::make_unique<testing::EmbeddedMainWindow>(options);
    ASSERT_TRUE(window_->open());
  }

  void TearDown() override { window_.reset(); }

  // Hands the script to the page until it reports `line` (a reload in between drops scripts).
  bool until_page_reports(const std::string& script, const std::string& line, std::chrono::milliseconds bound = 60s) {
    return window_->until_reported(script, line, bound);
  }

  // A logged-in session in the window's storage, then the route of the mode.
  bool log_in(const std::string& mode) {
    return until_page_reports(testing::login_seed_script(mode) + " if (" + testing::frame_ready_script(mode) + ") report('frame " + mode + "');",
                              "frame " + mode);
  }

  std::string all_reports() const { return window_->all_reports(); }
  GtkWindowHost& host() { return window_->host(); }
  shell::WindowHeartbeats& heartbeats() { return window_->heartbeats(); }

  tavrix::testing::TempHome home_;
  tavrix::testing::SilentListener back_end_;  // a back end that is down but still holds its port
  std::atomic<std::optional<int>> exit_code_{std::nullopt};
  std::unique_ptr<testing::EmbeddedMainWindow> window_;
};

using testing::kAppContextScript;

TEST_F(FrameWindowTest, WatchdogHearsThePagesPingsAndRecoversItOnceItStopsAnswering) {
  ASSERT_TRUE(pump_until([&] { return heartbeats().entry("main").has_value(); }, 60s))
      << "the page never pinged\n" << all_reports();

  // The page stops answering: its scripts never run again.
  ASSERT_TRUE(host().eval_script("main", "setTimeout(() => { for (;;) {} }, 0)"));
  std::mutex mutex;
  std::vector<std::string> logged;
  std::atomic<bool> restarted{false};
  {
    shell::CrashDetectorOptions options;
    options.period = 200ms;
    options.silence_limit = 1s;
    options.memory_limit_mb = 0;  // the web view reports no script heap; every silent window counts
    options.system_log = [&](std::string_view error, std::string_view, std::string_view) -> Status {
      std::lock_guard lock(mutex);
      logged.emplace_back(error);
      return {};
    };
    options.restart = [&] { restarted = true; };
    NotingHost windows(host());
    shell::CrashDetector detector(heartbeats(), windows, options);
    ASSERT_TRUE(pump_until([&] { return windows.recovered > 0; }, 30s));
  }
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.front(), shell::crash_entry_error("main"));
  EXPECT_FALSE(restarted);

  // The page loaded anew in a fresh web process pings again.
  const auto stamped = heartbeats().entry("main")->last_ping;
  EXPECT_TRUE(pump_until([&] { return heartbeats().entry("main")->last_ping != stamped; }, 60s)) << all_reports();
  EXPECT_TRUE(until_page_reports("report('alive')", "alive", 30s));
}

TEST_F(FrameWindowTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
  ASSERT_TRUE(log_in("edit")) << all_reports();
  // Only the setter is used: it is the same function in every render, while the fiber the DOM
  // node names may hold an older render's value. The close below asking proves the flag is set.
  const auto set_unsaved = [&](const std::string& tag) {
    return until_page_reports(std::string(kAppContextScript) + " if (app) { app.setHasUnsavedChanges(true); report('set " + tag + "'); }", "set " + tag, 10s);
  };
  ASSERT_TRUE(set_unsaved("0"));
  GtkWindow* window = front_end_window();
  ASSERT_NE(window, nullptr);

  const std::string asked =
      "const d = document.querySelector('[data-testid=confirm-dialog]');"
      "if (d && d.textContent.includes('저장되지 않은 변경사항') && d.textContent.includes('편집창을 닫기 전에')) report('asked ' + ";
  const auto click = [](const std::string& button) {
    return " [...d.querySelectorAll('button')].find((b) => b.textContent === '" + button + "').click();";
  };
  // Closed by its title bar, again until the page listens to the request. A loaded machine may
  // take many seconds to show the question, and a request sent while one is on its way is one
  // too many (after the answer it would close the window on its own), so each waits long for
  // its answer. The flag is set again just before each request: an autosave of the project the
  // window loaded may have cleared it meanwhile, and the window would then close without asking.
  int attempt = 0;
  const auto close_until_asked = [&](const std::string& tag, const std::string& button) {
    return pump_until(
        [&] {
          if (!window_->reports().saw("main: asked " + tag)) {
            if (!set_unsaved(tag + "." + std::to_string(++attempt))) return false;
            gtk_window_close(window);
          }
          return until_page_reports(asked + tag + ");" + "if (d)" + click(button), "asked " + tag, 30s);
        },
        90s);
  };
  ASSERT_TRUE(close_until_asked("1", "취소")) << all_reports();
  ASSERT_TRUE(until_page_reports("if (!document.querySelector('[data-testid=confirm-dialog]')) report('kept');", "kept"));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));

  // The same request answered "저장 안 함" hides it, so the first answer is what kept it.
  ASSERT_TRUE(close_until_asked("2", "저장 안 함")) << all_reports();
  EXPECT_TRUE(pump_until([&] { return !gtk_widget_get_visible(GTK_WIDGET(window)); }, 20s));
  EXPECT_FALSE(exit_code_.load().has_value());
}

TEST_F(FrameWindowTest, ExitEndsTheProcessWhileTheBackEndNeverAnswers) {
  ASSERT_TRUE(log_in("monitoring")) << all_reports();
  // The menu id as the shell would send it; sent again until the page listens.
  EXPECT_TRUE(pump_until(
      [&] {
        host().emit_to("main", "scada-menu", R"("file_exit")");
        pump_for(300ms);
        return exit_code_.load().has_value();
      },
      30s))
      << all_reports();
  EXPECT_EQ(exit_code_.load(), 0);
}

}  // namespace
}  // namespace tavrix::desktop
