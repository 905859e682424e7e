/*
 * Reads the root window's size over a short-lived Xlib connection of its own, then lets GDK copy
 * that area and writes it out as a PNG.
 */
#include "desktop/screenshot.h"

#include <gtk/gtk.h>

#include <filesystem>

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/x_windows.h"
#include "desktop/xvfb_display.h"

namespace tavrix::testing {

void keep_screenshot(const std::string& name) {
  Display* x = XOpenDisplay(XvfbDisplay::shared().display().c_str());
  if (x == nullptr) return;
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, DefaultRootWindow(x), &attributes);
  XCloseDisplay(x);
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, attributes.width, attributes.height);
  if (picture == nullptr) return;
  const auto folder = std::filesystem::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
  std::filesystem::create_directories(folder);
  // The first null drops any save error; the second ends the option list.
  gdk_pixbuf_save(picture, (folder / name).c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
}

}  // namespace tavrix::testing
