// When the supervisor posts its values: one flush period after the previous flush began, not
// after its POST returned, so the time the store takes does not stretch the period (a 150 ms
// store would otherwise give 8 or 9 flushes in 10 s instead of 10). A period that brought no
// values is looked at again after the turn wait. The clock is the caller's: every call says when.
#pragma once
#include <chrono>

namespace tavrix::devices::modbus {

class FlushSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  FlushSchedule(Clock::time_point start, std::chrono::milliseconds period, std::chrono::milliseconds turn_wait)
      : period_(period), turn_wait_(turn_wait), due_(start + period) {}

  Clock::time_point due() const { return due_; }
  bool is_due(Clock::time_point now) const { return now >= due_; }
  // A flush begins at `now`, before its POST; the next is due a period later however long it
  // takes (a POST longer than the period makes the next flush due at once).
  void flush_began(Clock::time_point now) { due_ = now + period_; }
  // The flush found nothing to post.
  void nothing_to_flush(Clock::time_point now) { due_ = now + turn_wait_; }

 private:
  std::chrono::milliseconds period_;
  std::chrono::milliseconds turn_wait_;
  Clock::time_point due_;
};

}  // namespace tavrix::devices::modbus
