// What the window manager shows of another process's windows, read from the X properties.
// Include last: Xlib defines Status, None and Bool as macros.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's Status macro would turn this project's Status (a Result) into int in every file the
// unity build batches after this one; nothing here uses Xlib's.
#undef Status

namespace tavrix::testing {

// A window's property of 32-bit items (windows, atoms, numbers); nullopt when it is not set.
inline std::optional<std::vector<unsigned long>> items_property(Display* x, Window window, const char* name, Atom type) {
  const Atom property = XInternAtom(x, name, False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(x, window, property, 0, 1024, False, type, &actual, &format, &count, &after, &data);
  std::optional<std::vector<unsigned long>> items;
  if (status == Success && actual == type && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.emplace(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

inline std::string utf8_property(Display* x, Window window, const char* name) {
  const Atom property = XInternAtom(x, name, False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(x, window, property, 0, 1024, False, utf8, &actual, &format, &count, &after, &data) ==
          Success &&
      actual == utf8 && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

// The windows the window manager manages for the process (GTK stamps its pid on them).
inline std::vector<Window> managed_windows_of(Display* x, pid_t pid) {
  std::vector<Window> found;
  const auto clients = items_property(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW);
  if (!clients) return found;
  for (const unsigned long client : *clients) {
    const auto owner = items_property(x, client, "_NET_WM_PID", XA_CARDINAL);
    if (owner && owner->size() == 1 && static_cast<pid_t>(owner->front()) == pid) found.push_back(client);
  }
  return found;
}

}  // namespace tavrix::testing
