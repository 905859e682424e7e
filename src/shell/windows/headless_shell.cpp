#include <pthread.h>
#include <signal.h>

#include <cstdlib>

#include "core/event_sink.h"
#include "core/logging.h"
#include "shell/windows/desktop_shell.h"
#include "shell/windows/window_host.h"

namespace tavrix::shell {
namespace {

pthread_t g_loop_thread;

void pass_to_loop(int signal_number) { pthread_kill(g_loop_thread, signal_number); }

class HeadlessShell final : public DesktopShell {
 public:
  explicit HeadlessShell(std::string_view line) {
    sigemptyset(&stop_signals_);
    sigaddset(&stop_signals_, SIGINT);
    sigaddset(&stop_signals_, SIGTERM);
    // Every thread started later inherits the mask, so only sigwait below sees the signals.
    pthread_sigmask(SIG_BLOCK, &stop_signals_, nullptr);
    // A library may have started a thread before main (the web engine does); it never got the
    // mask, so a stop signal it receives is handed on to the loop's thread instead of ending the
    // process.
    g_loop_thread = pthread_self();
    struct sigaction action {};
    action.sa_handler = pass_to_loop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (!line.empty()) core::console_line(line);
  }

  Status create_tray() override { return {}; }

  int run_event_loop() override {
    int signal_number = 0;
    while (sigwait(&stop_signals_, &signal_number) != 0) {
    }
    return 0;
  }

 private:
  sigset_t stop_signals_;
};

}  // namespace

core::EventSink& DesktopShell::events() {
  static core::NullEventSink none;
  return none;
}

WindowHost& DesktopShell::windows() {
  static NullWindowHost none;
  return none;
}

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
