// TagFreshness: when each polled tag was last read from its device, and for how long that read
// counts as live. The polling engines tell it what they read; the tag list and the historian ask
// it, so a value that stopped coming (polling stopped, a device that no longer answers) is never
// shown or stored as a live one. A tag that no engine has polled in this process (a virtual tag,
// a value only written) is not judged.
//
// Thread-safe; the lock is held only to look up or to stamp one batch.
#pragma once
#include <chrono>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrix::core {

class TagFreshness {
 public:
  using Clock = std::chrono::steady_clock;

  // A read value stays live for this many poll periods of its tag...
  static constexpr int kPeriodsLive = 3;
  // ...and never less than this, so that a busy machine's late cycle does not flag it.
  static constexpr std::chrono::milliseconds kShortestLive{6000};

  // How long a value read with this poll period counts as live.
  static Clock::duration live_for(Clock::duration poll_period);

  enum class State { kNotPolled, kLive, kStale };

  // The tags were read at `now`, each polled every `poll_period`.
  void read(const std::vector<std::string_view>& ids, Clock::duration poll_period, Clock::time_point now = Clock::now());
  // The tags are polled from `now` on: one not known yet is stale unless read within its period;
  // one known already keeps what its last read says.
  void expect(const std::vector<std::string_view>& ids, Clock::duration poll_period,
              Clock::time_point now = Clock::now());
  State state(std::string_view id, Clock::time_point now = Clock::now()) const;
  // Forgets every tag (another project's tags are not this one's).
  void clear();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void stamp(const std::vector<std::string_view>& ids, Clock::time_point live_until, bool only_new);

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, Clock::time_point, Hash, std::equal_to<>> live_until_;
};

// The quality texts the tag list gives a polled tag, as the screens read them.
inline constexpr const char* kLiveQualityText = "good";
inline constexpr const char* kStaleQualityText = "bad";

}  // namespace tavrix::core
