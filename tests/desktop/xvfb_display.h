// A private X display for the desktop tests: one Xvfb per test process on a display number the
// server picks itself (-displayfd), so parallel test runs never share a display, with openbox
// on it so that windows can be maximized. DISPLAY is set for the process while it lives.
#pragma once
#include <string>

namespace tavrix::testing {

class XvfbDisplay {
 public:
  // The process's display, started on first use and stopped at process exit. When Xvfb or the
  // window manager cannot start, ok() is false and error() says why (tests then skip).
  static const XvfbDisplay& shared();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }  // ":N"

  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

 private:
  XvfbDisplay();
  void start();

  int server_pid_ = -1;
  int window_manager_pid_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace tavrix::testing
