#include "desktop/gtk_desktop_shell.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <signal.h>

#include <iterator>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "shell/process_exit.h"
#include "shell/windows/window_labels.h"

namespace tavrix::desktop {
namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

gboolean quit_loop(gpointer data) {
  g_main_loop_quit(static_cast<GMainLoop*>(data));
  return G_SOURCE_CONTINUE;
}

}  // namespace

GtkDesktopShell::GtkDesktopShell(DesktopShellOptions options)
    : options_(std::move(options)), host_(main_, options_.pages, options_.windows), events_(host_) {
  loop_ = g_main_loop_new(nullptr, FALSE);
  // Hidden, the main window comes back only through the tray; without one, closing it ends the
  // application (exit code 0: the guardian does not start it again).
  host_.on_main_closed([this] {
    if (tray_ != nullptr && tray_->shown()) {
      host_.hide(shell::kMainWindowLabel);
      return;
    }
    core::console_line(kClosedWithoutTrayLine);
    quit();
  });
}

GtkDesktopShell::~GtkDesktopShell() {
  tray_.reset();
  main_.stop();
  host_.close_all();
  g_main_loop_unref(loop_);
}

Status GtkDesktopShell::create_tray() {
  if (!options_.tray_icon_png || options_.tray_icon_png->empty() || options_.tray_icon_file.empty()) return {};
  // The indicator takes its icon from a file; written again only when it differs.
  if (core::read_file_text(options_.tray_icon_file).value_or(std::string()) != *options_.tray_icon_png)
    if (auto written = core::write_file_atomically(options_.tray_icon_file, *options_.tray_icon_png); !written) {
    return make_error("tray icon could not be written: " + written.error());
  }
  return main_
      .call([&]() -> Status {
        auto tray = Tray::create(options_.tray_icon_file, [this](std::string_view id) { on_tray_item(id); });
        if (!tray) return make_error(tray.error());
        tray_ = std::move(*tray);
        return {};
      })
      .value_or(make_error("tray could not be created: the event loop has ended"));
}

void GtkDesktopShell::on_tray_item(std::string_view id) {
  if (id == "quit") {
    shell::exit_process(0);
  } else if (id == "show_main") {
    if (options_.show_main) options_.show_main(host_);
  } else if (id == "open_alarm") {
    if (options_.open_alarm) options_.open_alarm(host_);
  }
}

int GtkDesktopShell::run_event_loop() {
  const guint on_interrupt = g_unix_signal_add(SIGINT, quit_loop, loop_);
  const guint on_terminate = g_unix_signal_add(SIGTERM, quit_loop, loop_);
  // Every other thread keeps the two signals blocked; this one takes them for the loop.
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);

  main_.post([this] {
    if (!options_.main_window.label.empty() && !host_.create(options_.main_window)) {
      core::console_error_line("[Startup] ❌ The main window could not be built");
    }
  });
  g_main_loop_run(loop_);

  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  g_source_remove(on_interrupt);
  g_source_remove(on_terminate);
  main_.stop();
  return 0;
}

void GtkDesktopShell::quit() { g_main_loop_quit(loop_); }

std::unique_ptr<shell::DesktopShell> make_desktop_shell(DesktopShellOptions options) {
  if (!shell::has_display()) return shell::make_headless_shell();
  // Before GTK starts its own threads, so they never take the stop signals.
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  if (gtk_init_check(nullptr, nullptr) == FALSE) return shell::make_headless_shell(kDisplayUnusableLine);
  return std::make_unique<GtkDesktopShell>(std::move(options));
}

}  // namespace tavrix::desktop
