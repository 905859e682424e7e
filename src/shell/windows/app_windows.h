// The application's windows: each opener builds its window with a fixed label, address inside the
// embedded front end, title, size and attributes, or brings an open one to the front. The front
// end picks its role from the label, the query and the route, so these texts are a contract with
// the pages. Build failures are dropped (logged at debug level): the commands answer null.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/windows/brand_name.h"
#include "shell/windows/window_host.h"

namespace tavrix::shell {

inline constexpr std::string_view kReloadScript = "window.location.reload()";

// A window with a fixed label: at most one exists.
struct FixedWindow {
  std::string_view label;
  std::string_view address;
  std::string_view title_suffix;
  WindowSize inner_size;
  std::optional<WindowSize> min_inner_size;
  bool maximized = false;
};

// "main" as restore_main_window rebuilds it, when it is gone (start-up declares it with the
// plain address, see app_context.h).
extern const FixedWindow kRestoredMainWindow;
extern const FixedWindow kAlarmWindow;
extern const FixedWindow kTwinWindow;
extern const FixedWindow kEnergyWindow;
extern const FixedWindow kSecurityWindow;

WindowSpec fixed_window_spec(const FixedWindow& window, std::string_view brand);

// An open window: show, focus, unminimize (in that order). Otherwise it is built.
void open_or_raise(WindowHost& host, const FixedWindow& window, const BrandFolders& folders);

// What the tray items "show_main" and "open_alarm" run, as the commands do.
void restore_main_window(WindowHost& host, const BrandFolders& folders = current_brand_folders());
void show_alarm_window(WindowHost& host, const BrandFolders& folders = current_brand_folders());

// Every byte outside ASCII letters, digits and "-._~" as "%" and two upper-case hex digits.
std::string percent_encode(std::string_view text);

// "popout_" + page id at "index.html?popout=true&pageId=<id>&projectPath=<encoded>#/monitor/graphic".
WindowSpec popout_window_spec(std::string_view page_id, std::string_view project_path, std::string_view brand);
// Not looked for first: a pop-out of the same page still open makes the shell refuse the label,
// and the open one is not raised.
void open_popout_window(WindowHost& host, std::string_view page_id, std::string_view project_path,
                        const BrandFolders& folders);

// "?mode=edit", with "&newProject=" + the encoded text unless it is empty, "{}" or `""`.
std::string new_project_query(std::string_view project_json);
// "project_" + milliseconds since 1970 (0 before 1970).
std::string new_project_label(std::chrono::system_clock::time_point now);
WindowSpec new_project_window_spec(std::string_view project_json, std::chrono::system_clock::time_point now,
                                   std::string_view brand);
void open_new_project_window(WindowHost& host, std::string_view project_json,
                             std::chrono::system_clock::time_point now, const BrandFolders& folders);

WindowSpec viewer_window_spec(std::string_view brand);
// Writes the hand-over file when a project is given (errors dropped), then shows, focuses and
// reloads an open viewer (which is hidden, not destroyed, when closed), or builds it.
void launch_viewer_window(WindowHost& host, const std::optional<std::string>& project_json,
                          const std::filesystem::path& handover_file, const BrandFolders& folders);

}  // namespace tavrix::shell
