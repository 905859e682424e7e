// The desktop implementation as a module of its own (tavrix-desktop.so beside the binary): the
// application loads it only when a display is named, so a process without one never maps GTK or
// WebKit. The module has one entry, found by name; its symbols from the rest of the application
// are taken from the binary that loads it.
#pragma once
#include <memory>

#include "desktop/desktop_options.h"
#include "shell/windows/desktop_shell.h"
#include "shell/windows/file_dialogs.h"

namespace tavrix::desktop {

inline constexpr const char* kDesktopModuleFile = "tavrix-desktop.so";
inline constexpr const char* kDesktopModuleEntry = "tavrix_desktop_module";

struct DesktopParts {
  std::unique_ptr<shell::DesktopShell> shell;
  // The native dialogs; none when the display could not be opened and the shell is headless.
  std::shared_ptr<shell::FileDialogs> dialogs;
};

struct DesktopModule {
  // Made on the main thread before any other thread starts (see make_desktop_shell).
  DesktopParts (*make)(DesktopShellOptions options);
};

// The shell with windows and its dialogs, or the headless shell when the display cannot be opened.
DesktopParts make_desktop_parts(DesktopShellOptions options);

}  // namespace tavrix::desktop

extern "C" const tavrix::desktop::DesktopModule* tavrix_desktop_module();
