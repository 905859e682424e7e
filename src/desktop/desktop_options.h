// What the application tells the desktop shell: where the pages come from, the main window, the
// windows' rules, the tray's actions and icon. Plain data, free of GTK, so the application can
// fill it in without the desktop module being loaded.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/page_source.h"
#include "shell/windows/window_host.h"

namespace tavrix::desktop {

struct WindowHostOptions {
  // Which labels may name a window.
  std::function<bool(std::string_view label)> is_valid_label;
  // Whether a window may use a shell operation of its page's bridge ("plugin:event|listen").
  std::function<bool(std::string_view label, std::string_view operation)> is_granted;
  // Where the pages' local storage and caches live; nullopt: in memory only (tests).
  std::optional<std::filesystem::path> website_data_dir;
  // Whether the 3-D view may use the GPU (every other window draws without it); off for tests
  // under Xvfb, which has no GPU.
  bool hardware_acceleration = true;
  // The loopback API every page is handed: the one this process serves.
  std::string api_base = "http://127.0.0.1:5001/api";
};

struct DesktopShellOptions {
  PageSource pages;
  shell::WindowSpec main_window;  // built when the loop starts
  WindowHostOptions windows;
  // The tray's items "show_main" and "open_alarm"; "quit" ends the process with exit code 0.
  std::function<void(shell::WindowHost&)> show_main;
  std::function<void(shell::WindowHost&)> open_alarm;
  // The application icon (PNG) and the file it is kept in for the tray; no icon, no tray.
  std::optional<std::string> tray_icon_png;
  std::filesystem::path tray_icon_file;
};

}  // namespace tavrix::desktop
