#include "devices/modbus/engine_state.h"

namespace tavrix::devices::modbus {

std::optional<std::uint64_t> NativeEngineState::try_start() {
  std::lock_guard lock(mutex_);
  if (running_.load()) return std::nullopt;
  const std::uint64_t generation = generation_.load() + 1;
  generation_.store(generation);
  running_.store(true);
  return generation;
}

bool NativeEngineState::stop() {
  bool was;
  {
    std::lock_guard lock(mutex_);
    was = running_.exchange(false);
    generation_.fetch_add(1);
  }
  cv_.notify_all();
  return was;
}

bool NativeEngineState::sleep_for(std::uint64_t generation, std::chrono::milliseconds duration) const {
  std::unique_lock lock(mutex_);
  cv_.wait_for(lock, duration, [&] { return !alive(generation); });
  return alive(generation);
}

bool PortSlots::acquire(const std::string& key, const RunToken& token) {
  std::unique_lock lock(mutex_);
  while (busy_.count(key) != 0) {
    if (!token.alive()) return false;
    cv_.wait_for(lock, std::chrono::milliseconds(20));
  }
  if (!token.alive()) return false;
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
