// The desktop shell seam: tray, windows, events to the pages and the event loop. The windowed
// implementation lives in the desktop library; the headless one here runs everything else when
// no display is present.
#pragma once
#include <memory>
#include <string_view>

#include "core/result.h"

namespace tavrix::core { class EventSink; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

class WindowHost;

inline constexpr const char* kNoDisplayLine =
    "[Startup] No display found: windows and tray are off, everything else runs.";

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // The tray icon with its menu; an error fails the start.
  virtual Status create_tray() = 0;
  // Where engine events go: the pages that listen to them. Without windows: dropped.
  virtual core::EventSink& events();
  // The application's windows. Without a display none exists and none can be built.
  virtual WindowHost& windows();
  // False for the headless shell: no page will ever run in a window of this process.
  virtual bool has_windows() const { return false; }
  // The pages' IPC calls reach this registry; attached before the loop runs, outlives it.
  virtual void attach_commands(ipc::Registry&) {}
  // Runs on the calling (main) thread until the application is asked to end (SIGINT, SIGTERM);
  // the exit code. With windows, the declared main window is built when the loop starts.
  virtual int run_event_loop() = 0;
};

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool has_display();

// Without windows: no tray; the event loop waits for SIGINT or SIGTERM and then answers 0. It
// blocks those signals at construction, so it must be made before any other thread starts.
// Says in one console line when no display is present.
std::unique_ptr<DesktopShell> make_headless_shell();
// The same, saying `line` in any case (a display that is named but cannot be opened).
std::unique_ptr<DesktopShell> make_headless_shell(std::string_view line);

}  // namespace tavrix::shell
