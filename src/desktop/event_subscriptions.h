// Which window's page listens to which shell event. A page subscribes once per listener it
// registers (the id is the page's own) and every subscription of a window is dropped when its
// page is replaced or the window goes. Safe from any thread: engines ask on theirs.
#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavrix::desktop {

class EventSubscriptions {
 public:
  // false when that page's listener id is already subscribed.
  bool add(std::string_view label, std::string_view event, std::uint64_t listener_id);
  // false when it was not subscribed.
  bool remove(std::string_view label, std::string_view event, std::uint64_t listener_id);
  void drop_window(std::string_view label);

  // Each window that has at least one listener for the event, once, in label order.
  std::vector<std::string> windows_listening(std::string_view event) const;
  bool any() const { return count_.load(std::memory_order_relaxed) > 0; }

 private:
  // (label, event, listener id)
  using Key = std::tuple<std::string, std::string, std::uint64_t>;
  mutable std::mutex mutex_;
  std::set<Key> entries_;
  std::atomic<std::size_t> count_{0};
};

}  // namespace tavrix::desktop
