// The desktop shell with windows: GTK on the main thread, the application's windows, the tray
// and the event loop. make_desktop_shell falls back to the headless shell when there is no
// display or it cannot be opened. Made on the main thread before any other thread starts: it
// blocks SIGINT and SIGTERM for every thread made later and takes them on the loop instead.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/desktop_options.h"
#include "desktop/gtk_window_host.h"
#include "desktop/main_thread.h"
#include "desktop/page_source.h"
#include "desktop/tray.h"
#include "desktop/window_event_sink.h"
#include "shell/windows/desktop_shell.h"

typedef struct _GMainLoop GMainLoop;

namespace tavrix::desktop {

inline constexpr const char* kClosedWithoutTrayLine =
    "[Window] The main window was closed and no tray can show it again: Tavrix ends.";
inline constexpr const char* kDisplayUnusableLine =
    "[Startup] ❌ The display could not be opened: windows and tray are off, everything else runs.";

class GtkDesktopShell final : public shell::DesktopShell {
 public:
  // gtk_init_check has succeeded on this thread.
  explicit GtkDesktopShell(DesktopShellOptions options);
  ~GtkDesktopShell() override;

  Status create_tray() override;
  core::EventSink& events() override { return events_; }
  shell::WindowHost& windows() override { return host_; }
  bool has_windows() const override { return true; }
  void attach_commands(ipc::Registry& registry) override { host_.attach(registry); }
  int run_event_loop() override;

  // Ends the loop as SIGTERM does (tests).
  void quit();
  GtkWindowHost& host() { return host_; }
  Tray* tray() { return tray_.get(); }
  void on_tray_item(std::string_view id);

 private:
  DesktopShellOptions options_;
  MainThread main_;
  GtkWindowHost host_;
  WindowEventSink events_;
  std::unique_ptr<Tray> tray_;
  GMainLoop* loop_ = nullptr;
};

std::unique_ptr<shell::DesktopShell> make_desktop_shell(DesktopShellOptions options);

}  // namespace tavrix::desktop
