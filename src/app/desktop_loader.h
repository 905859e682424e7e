// The desktop shell of the application process: without a display the headless one, and the
// desktop module (GTK, WebKit, the tray) is never loaded; with one, the module beside the
// binary makes the shell with windows. A module that cannot be loaded leaves the process
// headless and says why in one console line.
#pragma once
#include <filesystem>

#include "desktop/desktop_module.h"

namespace tavrix::app {

inline constexpr const char* kDesktopModuleMissingLine =
    "[Startup] ❌ The desktop module could not be loaded, windows and tray are off, everything else runs: ";

// On the main thread before any other thread starts.
desktop::DesktopParts load_desktop(desktop::DesktopShellOptions options, const std::filesystem::path& module_dir);

}  // namespace tavrix::app
