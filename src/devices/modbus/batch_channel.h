// The bounded channel from the port loops (many senders) to the supervisor (one receiver).
// A full channel makes senders wait; a closed one drops what they send.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "devices/modbus/poll_plan.h"

namespace tavrix::devices::modbus {

class BatchChannel {
 public:
  explicit BatchChannel(std::size_t capacity = 100) : capacity_(capacity) {}

  // Waits while full; false when the channel is (or becomes) closed and the batch was dropped.
  bool send(Batch batch);
  // The next batch, or nullopt after `timeout` (or once closed and empty).
  std::optional<Batch> receive(std::chrono::milliseconds timeout);
  void close();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Batch> queue_;
  std::size_t capacity_;
  bool closed_ = false;
};

}  // namespace tavrix::devices::modbus
