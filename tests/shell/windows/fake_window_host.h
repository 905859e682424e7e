// A window host that keeps its windows in memory and records every request, refusing a label in
// use or an invalid one as the real shell does.
#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shell/windows/window_host.h"
#include "shell/windows/window_labels.h"

namespace tavrix::testing {

// Each method locks the mutex, itself or through act, so calls may come from several threads. The
// mutex is not recursive: code that holds it must not call another public method. Requests that
// act on a window are recorded even when they fail, while the queries exists, is_maximized and
// is_devtools_open leave no record.
class FakeWindowHost final : public shell::WindowHost {
 public:
  struct Window {
    shell::WindowSpec spec;
    bool visible = true;
    bool minimized = false;
    bool maximized = false;
    bool devtools = false;
  };

  // Calls as "request label", e.g. "show main", "create popout_p1", "eval viewer <script>".
  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void clear_calls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }
  // Returns a copy, so a test can look at it while the host changes, but must fetch a new one to
  // see later changes.
  std::map<std::string, Window> windows() const {
    std::lock_guard lock(mutex_);
    return windows_;
  }
  // Opens a window as if the user or start-up had, without recording a call.
  void add(const std::string& label) {
    std::lock_guard lock(mutex_);
    // Indexing creates the window when it is missing; one that exists keeps its state. The label
    // is not checked here as it is in create.
    windows_[label].spec.label = label;
  }
  // Removes the window for good, unlike hide, which keeps it with visible false; not recorded.
  void close(const std::string& label) {
    std::lock_guard lock(mutex_);
    windows_.erase(label);
  }
  void fail_recover(bool fail) {
    std::lock_guard lock(mutex_);
    fail_recover_ = fail;
  }
  // The window goes away while its recovery is asked for (the user closed it meanwhile).
  void close_on_recover(bool close) {
    std::lock_guard lock(mutex_);
    close_on_recover_ = close;
  }

  bool exists(std::string_view label) override {
    std::lock_guard lock(mutex_);
    return windows_.contains(std::string(label));
  }
  bool create(const shell::WindowSpec& spec) override {
    std::lock_guard lock(mutex_);
    // Recorded before the checks, so a refused create shows up in calls too.
    calls_.push_back("create " + spec.label);
    if (!shell::is_valid_window_label(spec.label) || windows_.contains(spec.label)) return false;
    windows_[spec.label] = Window{spec, true, false, spec.maximized, false};
    return true;
  }
  bool show(std::string_view label) override {
    return act("show", label, [](Window& w) { w.visible = true; });
  }
  bool focus(std::string_view label) override { return act("focus", label, [](Window&) {}); }
  bool unminimize(std::string_view label) override {
    return act("unminimize", label, [](Window& w) { w.minimized = false; });
  }
  bool hide(std::string_view label) override {
    return act("hide", label, [](Window& w) { w.visible = false; });
  }
  bool minimize(std::string_view label) override {
    return act("minimize", label, [](Window& w) { w.minimized = true; });
  }
  std::optional<bool> is_maximized(std::string_view label) override {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(std::string(label));
    // No value means no such window, which differs from a window that is not maximized.
    if (it == windows_.end()) return std::nullopt;
    return it->second.maximized;
  }
  bool set_maximized(std::string_view label, bool maximized) override {
    return act(maximized ? "maximize" : "unmaximize", label, [&](Window& w) { w.maximized = maximized; });
  }
  std::optional<bool> is_devtools_open(std::string_view label) override {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(std::string(label));
    if (it == windows_.end()) return std::nullopt;
    return it->second.devtools;
  }
  bool set_devtools_open(std::string_view label, bool open) override {
    return act(open ? "open_devtools" : "close_devtools", label, [&](Window& w) { w.devtools = open; });
  }
  bool set_title(std::string_view label, std::string_view title) override {
    // The new text ends up in the spec and is not part of the record, which reads just "title" and
    // the label.
    return act("title", label, [&](Window& w) { w.spec.title = std::string(title); });
  }
  bool eval_script(std::string_view label, std::string_view script) override {
    return act("eval", label, [](Window&) {}, " " + std::string(script));
  }
  bool recover(std::string_view label) override {
    std::lock_guard lock(mutex_);
    calls_.push_back("recover " + std::string(label));
    // Closing comes before the result is worked out, so with close_on_recover set the answer is
    // false even if fail_recover is not.
    if (close_on_recover_) windows_.erase(std::string(label));
    return windows_.contains(std::string(label)) && !fail_recover_;
  }

 private:
  // Shared path of the simple requests: record, find the window, change it. change runs under the
  // lock, so it must not call the host; for an unknown label it does not run and the result is
  // false.
  template <typename F>
  bool act(const char* request, std::string_view label, F change, const std::string& detail = {}) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::string(request) + " " + std::string(label) + detail);
    auto it = windows_.find(std::string(label));
    if (it == windows_.end()) return false;
    change(it->second);
    return true;
  }

  // Mutable because the const readers lock it too.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::map<std::string, Window> windows_;
  bool fail_recover_ = false;
  bool close_on_recover_ = false;
};

}  // namespace tavrix::testing
