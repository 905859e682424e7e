// What the window tests share: the private display with GTK started on it, a bounded pump of
// the main loop, pages of the test's own served under the application's scheme, and a registry
// command through which a page reports what it saw.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/page_source.h"
#include "ipc/registry.h"

namespace tavrix::testing {

// The display is up and GTK initialised on it; otherwise the reason (the test then skips).
std::string start_desktop_display();

// Runs the main loop until `condition` holds or `timeout` (times the machine's factor, see
// testing/time_scale.h) passes; the condition's last value.
bool pump_until(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Runs the main loop for `duration` as it stands.
void pump_for(std::chrono::milliseconds duration);

// Pages by path ("/index.html"); an unknown path answers 404-like empty HTML.
class TestPages {
 public:
  TestPages();
  void add(const std::string& path, std::string html, std::string media_type = "text/html");
  desktop::PageSource source();
  int requests(const std::string& path) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The "report" command: a page's {text} lines, in arrival order.
class Reports {
 public:
  void register_on(ipc::Registry& registry);
  std::vector<std::string> lines() const;
  bool saw(const std::string& line) const;
  bool saw_prefix(const std::string& prefix) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The permissions of the application's windows, for tests that need a rule before the shell's
// own table exists: main, viewer and popout_* get the shell operations, minus window minimize.
bool test_is_granted(std::string_view label, std::string_view operation);

}  // namespace tavrix::testing
