// The window commands: control of the calling window (update_window_mode, close_window,
// window_minimize, window_maximize, toggle_devtools), the openers of the application's windows
// (restore_main_window, open_alarm_window, open_3d_window, open_bems_window, open_security_window,
// open_popout_window, open_new_project_window, launch_viewer_window), read_viewer_project and
// the per-user window preferences (get_window_prefs, set_window_prefs).
// None reports a window failure; a control command called from outside a window is rejected.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>

#include "shell/windows/brand_name.h"
#include "shell/windows/window_host.h"

namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

inline constexpr const char* kNotCalledFromWindowText = "this command acts on the calling window and needs one";

struct WindowCommandOptions {
  // Asked at each use: the branding file is looked up anew for every title.
  std::function<BrandFolders()> brand_folders = current_brand_folders;
  // The clock of the "project_" labels.
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
  // Where the preferences and hand-over files live; asked at each call.
  std::function<std::filesystem::path()> app_data_dir;  // empty: core::app_data_dir
};

// `host` must outlive the registry.
void register_window_commands(ipc::Registry& registry, WindowHost& host, WindowCommandOptions options = {});

}  // namespace tavrix::shell
