// A user at the keyboard of another process's native file dialog: the dialog is found among the
// process's windows, focused, and answered with a typed absolute path (XTest key events, as a
// keyboard would send them). Include last: Xlib defines Status, None and Bool as macros.
#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's Status macro would turn this project's Status (a Result) into int in every file the
// unity build batches after this one; nothing here uses Xlib's.
#undef Status

#include "desktop/x_windows.h"
#include "testing/file_text.h"
#include "testing/time_scale.h"

namespace tavrix::testing {

inline void tap(Display* x, KeySym symbol, bool ctrl = false) {
  const KeyCode code = XKeysymToKeycode(x, symbol);
  const bool shift = XkbKeycodeToKeysym(x, code, 0, 0) != symbol && XkbKeycodeToKeysym(x, code, 0, 1) == symbol;
  const KeyCode control = XKeysymToKeycode(x, XK_Control_L);
  const KeyCode shift_key = XKeysymToKeycode(x, XK_Shift_L);
  if (ctrl) XTestFakeKeyEvent(x, control, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(x, shift_key, True, CurrentTime);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(x, shift_key, False, CurrentTime);
  if (ctrl) XTestFakeKeyEvent(x, control, False, CurrentTime);
  XSync(x, False);
}

// Printable ASCII: the character's code is its key symbol.
inline void type_text(Display* x, const std::string& text) {
  for (const char c : text) tap(x, static_cast<KeySym>(static_cast<unsigned char>(c)));
}

// A window of the process whose title is not one of `known`, once it is mapped.
inline std::optional<Window> new_window_of(Display* x, pid_t pid, const std::set<std::string>& known) {
  for (const Window window : managed_windows_of(x, pid)) {
    const std::string title = utf8_property(x, window, "_NET_WM_NAME");
    if (!title.empty() && !known.contains(title)) return window;
  }
  return std::nullopt;
}

// The window's pixels as the display shows them, read from the root window's area under it;
// empty while it is not viewable.
inline std::string shown_pixels(Display* x, Window window) {
  XWindowAttributes attributes{};
  XWindowAttributes screen{};
  if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable ||
      XGetWindowAttributes(x, DefaultRootWindow(x), &screen) == 0)
    return {};
  int left = 0;
  int top = 0;
  Window child = 0;
  XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
  const int from_x = std::max(0, left);
  const int from_y = std::max(0, top);
  const int width = std::min(screen.width, left + attributes.width) - from_x;
  const int height = std::min(screen.height, top + attributes.height) - from_y;
  if (width <= 0 || height <= 0) return {};
  XImage* image = XGetImage(x, DefaultRootWindow(x), from_x, from_y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::string pixels(image->data, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height));
  XDestroyImage(image);
  return pixels;
}

// Drawn: more colours than a bare background's (text, frames, icons).
inline bool drawn(const std::string& pixels) {
  std::set<std::string_view> colours;
  for (std::size_t i = 0; i + 4 <= pixels.size() && colours.size() < 8; i += 4) colours.insert({pixels.data() + i, 3});
  return colours.size() >= 8;
}

// Until the window shows what it has drawn and nothing changes on the next look, the state a
// user at the keyboard sees before typing on.
inline bool wait_drawn_and_still(Display* x, Window window, std::chrono::milliseconds bound) {
  const auto deadline = deadline_after(bound);
  std::string previous;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string now = shown_pixels(x, window);
    if (drawn(now) && now == previous) return true;
    previous = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Whether the keyboard focus is in the window (it or a window inside it).
inline bool has_focus(Display* x, Window window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  for (int depth = 0; focus != 0 && focus != PointerRoot && depth < 32; ++depth) {
    if (focus == window) return true;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, focus, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    focus = parent;
  }
  return false;
}

// The environment of an application whose file dialogs are answered here: GTK's own dialogs,
// whose settings come from a key file under `home` that opens them in the working folder. Their
// default start, the recent files, is set up after the dialog shows and empties a location typed
// before then.
inline std::vector<std::string> file_dialog_environment(const std::filesystem::path& home) {
  tavrix::testing::write_text(home / ".config/glib-2.0/settings/keyfile",
                              "[org/gtk/settings/file-chooser]\nstartup-mode='cwd'\n");
  return {"GTK_USE_PORTAL=0", "GSETTINGS_BACKEND=keyfile"};
}

// Waits for the dialog of an application started with file_dialog_environment, then types the
// path into its location field and confirms; the dialog's title, or nullopt when no dialog came,
// drew or took the focus within `bound` (times the machine's factor, testing/time_scale.h).
inline std::optional<std::string> answer_file_dialog(Display* x, pid_t pid, const std::set<std::string>& known,
                                                     const std::string& path,
                                                     std::chrono::seconds bound = std::chrono::seconds(30)) {
  const auto deadline = deadline_after(bound);
  std::optional<Window> dialog;
  while (!(dialog = new_window_of(x, pid, known)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!dialog) return std::nullopt;
  const std::string title = utf8_property(x, *dialog, "_NET_WM_NAME");
  // The dialog draws its widgets after it is mapped; keys before that are lost.
  if (!wait_drawn_and_still(x, *dialog, bound)) return std::nullopt;
  XRaiseWindow(x, *dialog);
  XSetInputFocus(x, *dialog, RevertToParent, CurrentTime);
  XSync(x, False);
  while (!has_focus(x, *dialog)) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  tap(x, XK_l, true);  // the location field (an open dialog); a save dialog's name field keeps focus
  if (!wait_drawn_and_still(x, *dialog, bound)) return std::nullopt;
  tap(x, XK_a, true);
  type_text(x, path);
  // The typed path drawn, with whatever the field completes it with, before it is confirmed.
  if (!wait_drawn_and_still(x, *dialog, bound)) return std::nullopt;
  tap(x, XK_Return);
  return title;
}

}  // namespace tavrix::testing
