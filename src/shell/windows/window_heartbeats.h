// The windows' heartbeats: label -> (time of the last ping, last reported memory in MB), one map
// behind one lock, shared by the ping commands and the crash detector. The clock is monotonic and
// injectable.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

class WindowHeartbeats {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = std::function<TimePoint()>;
  struct Entry {
    TimePoint last_ping{};
    std::uint32_t memory_mb = 0;  // 0 when the window sent none
  };
  // Sees each entry in label order, with the lock held, and may change it.
  using Visit = std::function<void(const std::string& label, Entry& entry, TimePoint now)>;

  explicit WindowHeartbeats(Clock now = [] { return std::chrono::steady_clock::now(); });

  // Replaces the window's whole entry: time now and the given memory.
  void ping(std::string_view label, std::uint32_t memory_mb);
  void remove(std::string_view label);
  std::optional<Entry> entry(std::string_view label) const;

  // Holds the lock for the whole walk, so a ping arriving meanwhile waits.
  void scan(const Visit& visit);

 private:
  Clock now_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// viewer_ping (the label "viewer", memory 0) and window_ping (memoryMb optional: the calling
// window's label with that figure, 0 when absent). Both answer null; window_ping from outside a
// window is rejected. `heartbeats` must outlive the registry.
void register_heartbeat_commands(ipc::Registry& registry, WindowHeartbeats& heartbeats);

}  // namespace tavrix::shell
