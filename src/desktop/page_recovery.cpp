/*
 * Turns the moments a web process ended into the next recovery step and words that step for the
 * log. on_end() records the end it is asked about, so it is called once per end, in time order.
 */
#include "desktop/page_recovery.h"

#include <fmt/format.h>

namespace tavrix::desktop {

RecoveryStep PageRecovery::on_end(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() > kCountingWindow) ends_.pop_front();
  // Compared before now is pushed: afterwards the newest entry would be now itself, and a first
  // end would already switch. Nothing resets safe_.
  if (!ends_.empty() && now - ends_.back() <= kSafeSettingsWithin) safe_ = true;
  ends_.push_back(now);

  RecoveryStep step;
  step.recent = static_cast<int>(ends_.size());
  step.safe_settings = safe_;
  step.reload = step.recent <= kMaxReloads;
  // The second end waits 2 s, the third 4 s, the fifth 16 s; a sixth is not reloaded.
  if (step.reload && step.recent > 1) step.delay = kFirstPause * (1 << (step.recent - 2));
  return step;
}

std::string page_end_error(std::string_view label, bool memory_limit) {
  return fmt::format("[Window] The web process of window '{}' ended unexpectedly ({})", label,
                     memory_limit ? "memory limit" : "crash");
}

std::string page_end_stack(const RecoveryStep& step) {
  const auto minutes = PageRecovery::kCountingWindow.count();
  if (!step.reload) {
    return fmt::format(
        "The page ended {} times within {} minutes and is not reloaded again. Close the window and start Tavrix "
        "again.",
        step.recent, minutes);
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(step.delay).count();
  return fmt::format("The page is reloaded {}{} (end {} within {} minutes).",
                     seconds == 0 ? std::string("at once") : fmt::format("after {} s", seconds),
                     step.safe_settings ? " with hardware acceleration off" : "", step.recent, minutes);
}

}  // namespace tavrix::desktop
