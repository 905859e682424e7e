/*
 * Keeps the listeners under a mutex and passes each published message to them in order of
 * subscription.
 */
#include "http/websocket_channel.h"

#include <vector>

namespace tavrix::http {

std::uint64_t MessageChannel::subscribe(Listener listener) {
  std::lock_guard lock(mutex_);
  const auto id = next_id_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void MessageChannel::unsubscribe(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

std::size_t MessageChannel::subscribers() const {
  std::lock_guard lock(mutex_);
  return listeners_.size();
}

void MessageChannel::publish(const Message& message) {
  // Listeners run on a copy, outside the lock, so they may subscribe or unsubscribe without
  // deadlock; one removed meanwhile can still get this message.
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(mutex_);
    listeners.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_) listeners.push_back(listener);
  }
  for (const auto& listener : listeners) listener(message);
}

}  // namespace tavrix::http
