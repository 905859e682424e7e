/*
 * Supplies the application's fixed identity and a fresh description of its main window, which each
 * caller may alter without affecting others.
 */
#include "shell/app_context.h"

#include "core/app_version.h"
#include "core/places.h"
#include "shell/windows/window_labels.h"

namespace tavrix::shell {

const AppIdentity& app_identity() {
  // Filled by position, so the order must follow the struct's fields. Static storage keeps the
  // returned reference valid.
  static constexpr AppIdentity kIdentity{
      "Tavrix", core::kAppVersion, core::kAppIdentifier, "Tavrix Industrial Monitoring System", "tavrix"};
  return kIdentity;
}

WindowSpec declared_main_window() {
  WindowSpec spec;
  spec.label = std::string(kMainWindowLabel);
  spec.address = "index.html";
  spec.title = "Tavrix (편집모드)";
  spec.inner_size = {1280, 800};
  spec.maximized = true;
  return spec;
}

}  // namespace tavrix::shell
