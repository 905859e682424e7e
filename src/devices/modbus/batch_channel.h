// Where port loops hand their batches (BatchSink), and the bounded channel that queues them for
// one receiver (many senders). A full channel makes senders wait; a closed one drops what they
// send.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "devices/modbus/poll_plan.h"

namespace tavrix::devices::modbus {

class BatchSink {
 public:
  virtual ~BatchSink() = default;
  // False when the batch was dropped (the sink is closed). `source` is the sending port's
  // number in its run (PortLoopInput::source): one port's batches come in the same order.
  virtual bool send(Batch batch, std::size_t source) = 0;
};

class BatchChannel final : public BatchSink {
 public:
  explicit BatchChannel(std::size_t capacity = 100) : capacity_(capacity) {}

  // Waits while full; false when the channel is (or becomes) closed and the batch was dropped.
  bool send(Batch batch, std::size_t source = 0) override;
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
