/*
 * Carries out the control commands on a labelled window through the host. Methods first ask
 * present, which turns a missing window into a logged no-op instead of an error.
 */
#include "shell/windows/window_control.h"

#include "core/logging.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {

// Any mode other than exactly "monitoring", even an empty one, gets the edit suffix.
std::string window_title_for_mode(std::string_view mode, std::string_view brand) {
  return std::string(brand) + std::string(mode == "monitoring" ? kMonitoringTitleSuffix : kEditTitleSuffix);
}

bool MissingWindowLog::note(std::string_view command, std::string_view label) {
  {
    std::lock_guard lock(mutex_);
    // Only the label is remembered: after a warning from close_window, window_minimize on the same
    // label stays silent. The lock is released before logging.
    if (!logged_.emplace(label).second) return false;
  }
  core::logger(kShellLogTarget)->warn("{}: no window labelled '{}'", command, label);
  return true;
}

bool WindowControl::present(std::string_view command, std::string_view label) {
  if (host_.exists(label)) return true;
  missing_.note(command, label);
  return false;
}

void WindowControl::update_mode(std::string_view label, std::string_view mode, const BrandFolders& folders) {
  if (present("update_window_mode", label)) host_.set_title(label, window_title_for_mode(mode, brand_name(folders)));
}

void WindowControl::close(std::string_view label) {
  if (present("close_window", label)) host_.close(label);
}

void WindowControl::minimize(std::string_view label) {
  if (present("window_minimize", label)) host_.minimize(label);
}

void WindowControl::toggle_maximized(std::string_view label) {
  if (!present("window_maximize", label)) return;
  // A state the host cannot tell counts as not maximized, so the toggle then maximizes.
  host_.set_maximized(label, !host_.is_maximized(label).value_or(false));
}

void WindowControl::toggle_devtools(std::string_view label) {
  if (!present("toggle_devtools", label)) return;
  host_.set_devtools_open(label, !host_.is_devtools_open(label).value_or(false));
}

}  // namespace tavrix::shell
