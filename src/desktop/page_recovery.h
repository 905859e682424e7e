// What a window does when its web process ends unasked (a crash of the web engine, its memory
// limit): reload the page, at once the first time and later after a doubling pause, with the
// safest settings once a second end follows the first within minutes, and not at all once the
// page has ended too often: a page that brings its process down on every load must not keep the
// machine busy restarting it. Plain rules, one per window, kept on the main thread.
#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace tavrix::desktop {

inline constexpr const char* kRecoveryComponent = "Window Recovery";

struct RecoveryStep {
  bool reload = false;                 // false: given up, the page stays down
  std::chrono::milliseconds delay{0};  // before the reload
  bool safe_settings = false;          // from this reload on: hardware acceleration off
  int recent = 0;                      // ends within the counting window, this one included
};

class PageRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  // Ends older than this are forgotten.
  static constexpr std::chrono::minutes kCountingWindow{10};
  // A second end this soon after the one before switches to the safest settings.
  static constexpr std::chrono::minutes kSafeSettingsWithin{5};
  static constexpr int kMaxReloads = 5;
  static constexpr std::chrono::seconds kFirstPause{2};

  RecoveryStep on_end(Clock::time_point now);
  bool safe() const { return safe_; }

 private:
  std::deque<Clock::time_point> ends_;
  bool safe_ = false;
};

// The system-log entry of an end: what happened to which window, and what was done.
std::string page_end_error(std::string_view label, bool memory_limit);
std::string page_end_stack(const RecoveryStep& step);

}  // namespace tavrix::desktop
