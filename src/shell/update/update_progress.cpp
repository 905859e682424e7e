#include "shell/update/update_progress.h"

#include <algorithm>
#include <cmath>

namespace tavrix::shell {

std::optional<int> UpdateProgress::on_chunk(std::uint64_t chunk_length, std::optional<std::uint64_t> total,
                                            Clock::time_point now) {
  received_ += chunk_length;
  // A length of zero says nothing about progress either.
  if (!total || *total == 0) return std::nullopt;
  const double share = static_cast<double>(received_) / static_cast<double>(*total) * 100.0;
  const int percent = static_cast<int>(std::floor(std::clamp(share, 0.0, 100.0)));
  const auto quiet_for = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_sent_at_);
  if (percent <= last_percent_ && quiet_for <= kRepeatAfter) return std::nullopt;
  // Never below what was sent, even if a server's length was wrong.
  last_percent_ = std::max(percent, last_percent_);
  last_sent_at_ = now;
  return last_percent_;
}

}  // namespace tavrix::shell
