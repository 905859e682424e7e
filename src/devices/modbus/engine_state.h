// NativeEngineState: the running flag of the native Modbus engine and the stop source of the
// current run. A start sets the flag and makes a fresh stop source in one step under a lock, and
// a stop requests stop on it, so the tasks of an earlier run see that their run is over even
// after a quick stop-start, and never poll beside the new one: each run has its own token.
#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

namespace tavrix::devices::modbus {

class NativeEngineState {
 public:
  // The new run's stop token, or nullopt when the engine already runs.
  std::optional<std::stop_token> try_start();
  // Clears the flag and ends the current run; true when it was running.
  bool stop();
  bool running() const;

 private:
  mutable std::mutex mutex_;
  bool running_ = false;
  std::stop_source run_;
};

// At most one port loop per port key at any time, across runs: a loop of a new run waits until
// the loop of the previous run on the same port has finished its last cycle.
class PortSlots {
 public:
  // false when the run ended before the slot became free.
  bool acquire(const std::string& key, std::stop_token stop);
  void release(const std::string& key);

 private:
  std::mutex mutex_;
  std::condition_variable_any cv_;
  std::set<std::string> busy_;
};

}  // namespace tavrix::devices::modbus
