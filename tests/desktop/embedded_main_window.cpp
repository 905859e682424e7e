#include "desktop/embedded_main_window.h"

#include "shell/app_context.h"
#include "shell/app_info_commands.h"
#include "shell/windows/embedded_files.h"
#include "shell/windows/shell_permissions.h"
#include "shell/windows/window_commands.h"
#include "shell/windows/window_labels.h"

namespace tavrix::desktop::testing {

using namespace std::chrono_literals;

EmbeddedMainWindow::EmbeddedMainWindow(const EmbeddedWindowOptions& options) {
  main_ = std::make_unique<MainThread>();
  WindowHostOptions host_options;
  host_options.is_valid_label = shell::is_valid_window_label;
  host_options.is_granted = shell::is_shell_operation_granted;
  host_options.hardware_acceleration = false;
  host_options.api_base = options.api_base;
  host_ = std::make_unique<GtkWindowHost>(*main_, [](std::string_view address) {
    shell::ServedFile file = shell::serve_embedded(shell::ui_files(), address);
    return ServedPage{std::move(file.media_type), std::move(file.bytes)};
  }, host_options);
  reports_.register_on(registry_);
  shell::register_heartbeat_commands(registry_, heartbeats_);
  shell::WindowCommandOptions window_options;
  window_options.app_data_dir = [root = options.app_data_dir] { return root; };
  shell::register_window_commands(registry_, *host_, window_options);
  shell::AppInfoOptions info;
  info.exit_process = options.exit_process;
  info.app_data_dir = [root = options.app_data_dir] { return root; };
  shell::register_app_info_commands(registry_, info);
}

EmbeddedMainWindow::~EmbeddedMainWindow() {
  main_->stop();
  host_.reset();
  main_.reset();
}

bool EmbeddedMainWindow::open() {
  host_->attach(registry_);
  shell::WindowSpec spec = shell::declared_main_window();
  spec.maximized = false;
  return host_->create(spec);
}

bool EmbeddedMainWindow::until_reported(const std::string& script, const std::string& line,
                                        std::chrono::milliseconds bound) {
  const std::string wrapped = "(() => { const report = (t) => window.__TAVRIX__.core.invoke('report', { text: String(t) }); " +
                              script + " })()";
  // One run at a time: the script is handed over again only once the page has run the last one
  // to its end, when the reports it made are in, so a script that acts and then reports never
  // acts twice because its report was slow. A run a hung page never finishes is given up on
  // after its own bound.
  const std::string wanted = "main: " + line;
  return tavrix::testing::pump_until(
      [&] {
        if (reports_.saw(wanted)) return true;
        const auto ran = std::make_shared<bool>(false);
        host_->evaluate_then("main", wrapped, [ran] { *ran = true; });
        tavrix::testing::pump_until([&] { return *ran || reports_.saw(wanted); }, 10s);
        // The pace of the polling scripts: a page's state changes between two looks.
        tavrix::testing::pump_for(100ms);
        return reports_.saw(wanted);
      },
      bound);
}

std::string EmbeddedMainWindow::all_reports() const {
  std::string text;
  for (const auto& l : reports_.lines()) text += l + "\n";
  return text;
}

}  // namespace tavrix::desktop::testing
