// The front end's main window in this process, as the in-process window tests set it up: the
// embedded files served under the application's scheme, the shell's heartbeat, window and
// app-info commands, and the "report" command through which a step's script says what it saw.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "desktop/desktop_fixture.h"
#include "desktop/gtk_window_host.h"
#include "desktop/main_thread.h"
#include "ipc/registry.h"
#include "shell/windows/window_heartbeats.h"

namespace tavrix::desktop::testing {

struct EmbeddedWindowOptions {
  std::string api_base;
  std::filesystem::path app_data_dir;
  // What the exit command does; the test process itself must not end.
  std::function<void(int)> exit_process = [](int) {};
};

class EmbeddedMainWindow {
 public:
  explicit EmbeddedMainWindow(const EmbeddedWindowOptions& options);
  // The loop's pending work is dropped first, so no window call waits on a loop that is gone.
  ~EmbeddedMainWindow();
  EmbeddedMainWindow(const EmbeddedMainWindow&) = delete;
  EmbeddedMainWindow& operator=(const EmbeddedMainWindow&) = delete;

  // A test's own commands go in here before open().
  ipc::Registry& registry() { return registry_; }
  GtkWindowHost& host() { return *host_; }
  shell::WindowHeartbeats& heartbeats() { return heartbeats_; }
  const tavrix::testing::Reports& reports() const { return reports_; }

  // The bridge attached and the main window created, not maximized.
  bool open();
  // Hands the script to the page, one run after the other, until it reports `line` (a reload in
  // between drops scripts); the script may call report(text). On the main thread.
  bool until_reported(const std::string& script, const std::string& line,
                      std::chrono::milliseconds bound = std::chrono::seconds(60));
  // Every report so far, a line each, for a failure message.
  std::string all_reports() const;

 private:
  ipc::Registry registry_;
  tavrix::testing::Reports reports_;
  shell::WindowHeartbeats heartbeats_;
  std::unique_ptr<MainThread> main_;
  std::unique_ptr<GtkWindowHost> host_;
};

}  // namespace tavrix::desktop::testing
