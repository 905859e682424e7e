// When a download reports progress: after each chunk, the whole percent received when it rose,
// or the same percent again when more than 200 ms passed since the last report; nothing when the
// server sent no length. The percent reported never goes down.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace tavrix::shell {

class UpdateProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kRepeatAfter{200};

  explicit UpdateProgress(Clock::time_point started) : last_sent_at_(started) {}

  // The percent to report after a chunk, or nullopt to report nothing.
  std::optional<int> on_chunk(std::uint64_t chunk_length, std::optional<std::uint64_t> total, Clock::time_point now);

 private:
  std::uint64_t received_ = 0;
  int last_percent_ = 0;
  Clock::time_point last_sent_at_;
};

}  // namespace tavrix::shell
