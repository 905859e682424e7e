// NativeEngineState: the running flag of the native Modbus engine plus a run generation. A start
// sets the flag and opens a new generation in one step under a lock, and a stop closes the
// generation, so tasks of an earlier run that look at the flag only after a quick stop-start
// still see that their run is over and never poll beside the new one.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tavrix::devices::modbus {

class NativeEngineState {
 public:
  // The new run's generation, or nullopt when the engine already runs.
  std::optional<std::uint64_t> try_start();
  // Clears the flag; true when it was set.
  bool stop();
  bool running() const { return running_.load(); }
  bool alive(std::uint64_t generation) const {
    return running_.load() && generation_.load() == generation;
  }
  // Sleeps for `duration`, waking early when the run ends; then alive(generation).
  bool sleep_for(std::uint64_t generation, std::chrono::milliseconds duration) const;

 private:
  std::atomic<bool> running_{false};
  std::atomic<std::uint64_t> generation_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
};

// One run's view of the state.
class RunToken {
 public:
  RunToken(const NativeEngineState& state, std::uint64_t generation) : state_(&state), generation_(generation) {}
  bool alive() const { return state_->alive(generation_); }
  bool sleep_for(std::chrono::milliseconds d) const { return state_->sleep_for(generation_, d); }

 private:
  const NativeEngineState* state_;
  std::uint64_t generation_;
};

// At most one port loop per port key at any time, across runs: a loop of a new run waits until
// the loop of the previous run on the same port has finished its last cycle.
class PortSlots {
 public:
  // false when the run ended before the slot became free.
  bool acquire(const std::string& key, const RunToken& token);
  void release(const std::string& key);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::set<std::string> busy_;
};

}  // namespace tavrix::devices::modbus
