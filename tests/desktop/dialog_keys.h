// A user at the keyboard of another process's native file dialog: the dialog is found among the
// process's windows, focused, and answered with a typed absolute path (XTest key events, as a
// keyboard would send them). Include last: Xlib defines Status, None and Bool as macros.
#pragma once
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's Status macro would turn this project's Status (a Result) into int in every file the
// unity build batches after this one; nothing here uses Xlib's.
#undef Status

#include "desktop/x_windows.h"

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
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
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

// Waits for the dialog, then types the path into its location field and confirms; the dialog's
// title, or nullopt when no dialog came within `bound`.
inline std::optional<std::string> answer_file_dialog(Display* x, pid_t pid, const std::set<std::string>& known,
                                                     const std::string& path,
                                                     std::chrono::seconds bound = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::optional<Window> dialog;
  while (!(dialog = new_window_of(x, pid, known)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!dialog) return std::nullopt;
  const std::string title = utf8_property(x, *dialog, "_NET_WM_NAME");
  // The dialog draws its widgets after it is mapped; keys before that are lost.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  XRaiseWindow(x, *dialog);
  XSetInputFocus(x, *dialog, RevertToParent, CurrentTime);
  XSync(x, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  tap(x, XK_l, true);  // the location field (an open dialog); a save dialog's name field keeps focus
  tap(x, XK_a, true);
  type_text(x, path);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tap(x, XK_Return);
  return title;
}

}  // namespace tavrix::testing
