/*
 * Assembles the desktop parts and publishes their maker through one C entry point.
 */
#include "desktop/desktop_module.h"

#include "desktop/gtk_desktop_shell.h"
#include "desktop/gtk_file_dialogs.h"

namespace tavrix::desktop {

DesktopParts make_desktop_parts(DesktopShellOptions options) {
  DesktopParts parts;
  parts.shell = make_desktop_shell(std::move(options));
  // The cast tells which shell was made: a headless one fails it and dialogs stays null.
  if (dynamic_cast<GtkDesktopShell*>(parts.shell.get()) != nullptr) parts.dialogs = make_gtk_file_dialogs();
  return parts;
}

}  // namespace tavrix::desktop

extern "C" __attribute__((visibility("default"))) const tavrix::desktop::DesktopModule* tavrix_desktop_module() {
  static const tavrix::desktop::DesktopModule module{&tavrix::desktop::make_desktop_parts};
  return &module;
}
