// The desktop windows as the shell's commands see them. The GTK implementation lives in the
// desktop library and carries every call over to its main thread; tests use a fake; a run
// without a display has no windows at all (NullWindowHost). Calls are safe from any thread.
// A label with no window does nothing and answers false (or nullopt for questions).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::shell {

struct WindowSize {
  int width = 0;   // logical pixels
  int height = 0;
};

struct WindowSpec {
  std::string label;
  // Relative to the root of the embedded front end; the part after "#" is the page's route.
  std::string address;
  std::string title;
  WindowSize inner_size{1280, 800};
  std::optional<WindowSize> min_inner_size;
  bool maximized = false;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  virtual bool exists(std::string_view label) = 0;
  // false when the label is not a valid window label, is in use, or the window cannot be built.
  virtual bool create(const WindowSpec& spec) = 0;

  virtual bool show(std::string_view label) = 0;
  virtual bool focus(std::string_view label) = 0;
  virtual bool unminimize(std::string_view label) = 0;
  virtual bool hide(std::string_view label) = 0;
  // The user's close of a window once its page agreed (close_window). A host that cannot show
  // a hidden main window again (no tray) ends the application instead of hiding it.
  virtual bool close(std::string_view label) { return hide(label); }
  virtual bool minimize(std::string_view label) = 0;
  virtual std::optional<bool> is_maximized(std::string_view label) = 0;
  virtual bool set_maximized(std::string_view label, bool maximized) = 0;
  virtual std::optional<bool> is_devtools_open(std::string_view label) = 0;
  virtual bool set_devtools_open(std::string_view label, bool open) = 0;
  virtual bool set_title(std::string_view label, std::string_view title) = 0;

  // Hands a script to the window's page; false when it could not be handed over.
  virtual bool eval_script(std::string_view label, std::string_view script) = 0;
  // Reloads a page that stopped answering. A script cannot run in a hung page, so the window's
  // web process is ended and the page loaded anew; false when that could not be done.
  virtual bool recover(std::string_view label) = 0;
};

// No display: no window exists and none can be built.
class NullWindowHost final : public WindowHost {
 public:
  bool exists(std::string_view) override { return false; }
  bool create(const WindowSpec&) override { return false; }
  bool show(std::string_view) override { return false; }
  bool focus(std::string_view) override { return false; }
  bool unminimize(std::string_view) override { return false; }
  bool hide(std::string_view) override { return false; }
  bool minimize(std::string_view) override { return false; }
  std::optional<bool> is_maximized(std::string_view) override { return std::nullopt; }
  bool set_maximized(std::string_view, bool) override { return false; }
  std::optional<bool> is_devtools_open(std::string_view) override { return std::nullopt; }
  bool set_devtools_open(std::string_view, bool) override { return false; }
  bool set_title(std::string_view, std::string_view) override { return false; }
  bool eval_script(std::string_view, std::string_view) override { return false; }
  bool recover(std::string_view) override { return false; }
};

}  // namespace tavrix::shell
