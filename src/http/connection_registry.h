// The live connections of one server (HTTP and WebSocket), so a graceful stop can end the idle
// ones and wait for the busy ones. Internal to the HTTP layer.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace tavrix::http::detail {

class LiveConnection {
 public:
  virtual ~LiveConnection() = default;
  // Called from any thread: ends the connection when idle, or after the request in progress.
  virtual void shut_down() = 0;
};

class ConnectionRegistry {
 public:
  void opened(const std::weak_ptr<LiveConnection>& connection) {
    std::lock_guard lock(mutex_);
    ++live_;
    if (connections_.size() > 64 && connections_.size() > 2 * live_) {
      std::erase_if(connections_, [](const auto& c) { return c.expired(); });
    }
    connections_.push_back(connection);
  }
  void closed() {
    std::lock_guard lock(mutex_);
    --live_;
    if (live_ == 0) empty_.notify_all();
  }
  std::size_t live() const {
    std::lock_guard lock(mutex_);
    return live_;
  }
  void shut_down_all() {
    std::vector<std::weak_ptr<LiveConnection>> all;
    {
      std::lock_guard lock(mutex_);
      all = connections_;
    }
    for (auto& weak : all)
      if (auto c = weak.lock()) c->shut_down();
  }
  bool wait_until_empty(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return empty_.wait_for(lock, limit, [&] { return live_ == 0; });
  }

  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> websockets{0};

 private:
  mutable std::mutex mutex_;
  std::condition_variable empty_;
  std::size_t live_ = 0;
  std::vector<std::weak_ptr<LiveConnection>> connections_;
};

}  // namespace tavrix::http::detail
