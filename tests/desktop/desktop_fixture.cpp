/*
 * Starts GTK once on the shared virtual display, turns the main loop by hand while a test waits,
 * and serves and records what the test's pages do. Pages put into TestPages are handed out by the
 * source it makes, and Reports collects the lines that pages send through the registry. Both guard
 * their data with a mutex, so it can be filled and read on different threads.
 */
#include "desktop/desktop_fixture.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <thread>

#include "desktop/xvfb_display.h"
#include "testing/time_scale.h"

namespace tavrix::testing {

struct TestPages::State {
  mutable std::mutex mutex;
  std::map<std::string, desktop::ServedPage> pages;
  std::map<std::string, int> requests;
};

TestPages::TestPages() : state_(std::make_shared<State>()) {}

// The static's lambda runs once per process, so later tests get the first outcome, a failure
// included. The variables are set before gtk_init_check, so that GTK and processes started later
// find them.
std::string start_desktop_display() {
  static const std::string error = [] {
    const auto& display = XvfbDisplay::shared();
    if (!display.ok()) return display.error();
    // Software rendering: Xvfb has no GPU and no DMA-BUF.
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // No session bus in the test environment; the tray's indicator then stays without a host.
    ::setenv("GTK_A11Y", "none", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    if (gtk_init_check(nullptr, nullptr) == FALSE) return std::string("gtk_init_check failed on ") + display.display();
    return std::string();
  }();
  return error;
}

bool pump_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = deadline_after(timeout);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    // The iteration does not block, as a blocking one could outlast the deadline. The short sleep
    // keeps an idle loop from spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look, since the final iteration or sleep may have made the condition true.
  return condition();
}

void pump_for(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until)
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void TestPages::add(const std::string& path, std::string html, std::string media_type) {
  std::lock_guard lock(state_->mutex);
  state_->pages[path] = desktop::ServedPage{std::move(media_type), std::move(html)};
}

desktop::PageSource TestPages::source() {
  // Holds the shared state itself, so the source stays usable after its TestPages is gone.
  return [state = state_](std::string_view address) {
    // "/a.html?x=1" is looked up as "/a.html". Without a "?", find gives npos and the whole
    // address is kept.
    std::string path(address.substr(0, address.find('?')));
    std::lock_guard lock(state->mutex);
    // Counted before the lookup, so requests for unknown paths count too.
    ++state->requests[path];
    const auto it = state->pages.find(path);
    if (it == state->pages.end()) return desktop::ServedPage{"text/html", "<!doctype html><title>none</title>"};
    return it->second;
  };
}

int TestPages::requests(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->requests.find(path);
  return it == state_->requests.end() ? 0 : it->second;
}

// The command captures this, so the Reports object must outlive its use by the registry.
void Reports::register_on(ipc::Registry& registry) {
  registry.add_sync("report", {ipc::required("text", ipc::ArgType::kText)},
                    [this](const ipc::Args& args, const ipc::CallContext& context) -> Result<nlohmann::json> {
                      std::lock_guard lock(mutex_);
                      lines_.push_back(context.window_label + ": " + args.text("text"));
                      return nlohmann::json();
                    });
}

std::vector<std::string> Reports::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Reports::saw(const std::string& line) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l == line) return true;
  return false;
}

bool Reports::saw_prefix(const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

bool test_is_granted(std::string_view label, std::string_view operation) {
  // rfind from position 0 is a prefix test: "popout_alarm" is covered, "my_popout_1" is not.
  const bool covered = label == "main" || label == "viewer" || label.rfind("popout_", 0) == 0;
  return covered && operation != "plugin:window|minimize" && operation != "plugin:window|set_icon";
}

}  // namespace tavrix::testing
