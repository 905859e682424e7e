/*
 * Keeps two pieces of run state, each under its own mutex: a flag with a replaceable stop source,
 * and a set of busy port keys.
 */
#include "devices/modbus/engine_state.h"

namespace tavrix::devices::modbus {

std::optional<std::stop_token> NativeEngineState::try_start() {
  std::lock_guard lock(mutex_);
  if (running_) return std::nullopt;
  run_ = std::stop_source();
  running_ = true;
  return run_.get_token();
}

bool NativeEngineState::stop() {
  std::lock_guard lock(mutex_);
  const bool was = running_;
  running_ = false;
  run_.request_stop();
  return was;
}

bool NativeEngineState::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

bool PortSlots::acquire(const std::string& key, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // A free key is granted even when stop was already requested, because the wait then returns the
  // predicate's value.
  if (!cv_.wait(lock, stop, [&] { return busy_.count(key) == 0; })) return false;
  busy_.insert(key);
  return true;
}

void PortSlots::release(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    busy_.erase(key);
  }
  cv_.notify_all();
}

}  // namespace tavrix::devices::modbus
