// What the window-control commands do to the calling window. They never fail; a label with no
// window (a page whose window went away meanwhile) is logged once per label, so a page that keeps
// calling does not flood the log.
#pragma once
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "shell/windows/brand_name.h"
#include "shell/windows/window_host.h"

namespace tavrix::shell {

// brand + " (감시모드)" for exactly "monitoring", otherwise brand + " (편집모드)".
std::string window_title_for_mode(std::string_view mode, std::string_view brand);

class MissingWindowLog {
 public:
  // True (and one log line) the first time `label` is named; false afterwards.
  bool note(std::string_view command, std::string_view label);

 private:
  std::mutex mutex_;
  std::set<std::string, std::less<>> logged_;
};

class WindowControl {
 public:
  explicit WindowControl(WindowHost& host) : host_(host) {}

  void update_mode(std::string_view label, std::string_view mode, const BrandFolders& folders);
  void close(std::string_view label);      // hides (or ends a tray-less application); never destroys
  void minimize(std::string_view label);
  void toggle_maximized(std::string_view label);  // restores a maximized window, else maximizes
  void toggle_devtools(std::string_view label);   // closes open tools, else opens them

 private:
  bool present(std::string_view command, std::string_view label);

  WindowHost& host_;
  MissingWindowLog missing_;
};

}  // namespace tavrix::shell
