// The desktop shell seam: tray, windows and the event loop. The windowed implementation lives
// in its own library; the headless one here runs everything else when no display is present.
#pragma once
#include <memory>

#include "core/result.h"

namespace tavrix::shell {

inline constexpr const char* kNoDisplayLine =
    "[Startup] No display found: windows and tray are off, everything else runs.";

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // The tray icon with its menu; an error fails the start.
  virtual Status create_tray() = 0;
  // Runs on the calling (main) thread until the application is asked to end; the exit code.
  virtual int run_event_loop() = 0;
};

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool has_display();

// Without windows: no tray; the event loop waits for SIGINT or SIGTERM and then answers 0. It
// blocks those signals at construction, so it must be made before any other thread starts.
// Says in one console line when no display is present.
std::unique_ptr<DesktopShell> make_headless_shell();

}  // namespace tavrix::shell
