// The application's identity and the window declared for start-up. Read-only; the identifier
// names the per-user folders, the version answers get_app_version and stamps backups.
#pragma once
#include <string_view>

#include "shell/windows/window_host.h"

namespace tavrix::shell {

struct AppIdentity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::string_view description;
  std::string_view package_name;
};

const AppIdentity& app_identity();

// The main window as start-up builds it: "main" at "index.html", titled "Tavrix (편집모드)",
// 1280 x 800 when restored, maximized.
WindowSpec declared_main_window();

}  // namespace tavrix::shell
