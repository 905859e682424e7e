/*
 * Keeps subscriptions in one ordered set under a mutex and mirrors its size in an atomic, so any()
 * answers without taking the lock.
 */
#include "desktop/event_subscriptions.h"

namespace tavrix::desktop {

bool EventSubscriptions::add(std::string_view label, std::string_view event, std::uint64_t listener_id) {
  std::lock_guard lock(mutex_);
  const bool added = entries_.emplace(std::string(label), std::string(event), listener_id).second;
  // Stored while the mutex is held, so counts are written in the order of the changes.
  count_.store(entries_.size(), std::memory_order_relaxed);
  return added;
}

bool EventSubscriptions::remove(std::string_view label, std::string_view event, std::uint64_t listener_id) {
  std::lock_guard lock(mutex_);
  const bool removed = entries_.erase(Key{std::string(label), std::string(event), listener_id}) > 0;
  count_.store(entries_.size(), std::memory_order_relaxed);
  return removed;
}

void EventSubscriptions::drop_window(std::string_view label) {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (std::get<0>(*it) == label) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  count_.store(entries_.size(), std::memory_order_relaxed);
}

std::vector<std::string> EventSubscriptions::windows_listening(std::string_view event) const {
  std::vector<std::string> labels;
  std::lock_guard lock(mutex_);
  for (const auto& key : entries_) {
    const auto& [label, name, id] = key;
    // The set sorts by label first, so a window's entries are neighbours and a look at the last
    // label is enough: (a, x, 1), (a, x, 2), (b, x, 1) give a, b.
    if (name == event && (labels.empty() || labels.back() != label)) labels.push_back(label);
  }
  return labels;
}

}  // namespace tavrix::desktop
