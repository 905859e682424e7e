/*
 * Provides a shell without windows that waits for a stop signal, along with the do-nothing event
 * sink and window host that the base class hands out by default.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdlib>

#include "core/event_sink.h"
#include "core/logging.h"
#include "shell/desktop_shell.h"
#include "shell/window_host.h"

namespace tavrix::shell {
namespace {

class HeadlessShell final : public DesktopShell {
 public:
  explicit HeadlessShell(std::string_view line) {
    sigemptyset(&stop_signals_);
    sigaddset(&stop_signals_, SIGINT);
    sigaddset(&stop_signals_, SIGTERM);
    // Every thread started later inherits the mask, so only sigwait below sees the signals.
    pthread_sigmask(SIG_BLOCK, &stop_signals_, nullptr);
    if (!line.empty()) core::console_line(line);
  }

  Status create_tray() override { return {}; }

  int run_event_loop() override {
    int signal_number = 0;
    // sigwait returns an error number on failure, so the loop ends once SIGINT or SIGTERM was
    // taken; either gives exit code 0.
    while (sigwait(&stop_signals_, &signal_number) != 0) {
    }
    return 0;
  }

 private:
  sigset_t stop_signals_;
};

}  // namespace

// One static sink serves the shells that do not override this, so the reference stays valid after
// a shell is destroyed.
core::EventSink& DesktopShell::events() {
  static core::NullEventSink none;
  return none;
}

WindowHost& DesktopShell::windows() {
  static NullWindowHost none;
  return none;
}

// A variable that is set but empty counts as no display.
bool has_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<DesktopShell> make_headless_shell() {
  return std::make_unique<HeadlessShell>(has_display() ? std::string_view() : std::string_view(kNoDisplayLine));
}

std::unique_ptr<DesktopShell> make_headless_shell(std::string_view line) {
  return std::make_unique<HeadlessShell>(line);
}

}  // namespace tavrix::shell
