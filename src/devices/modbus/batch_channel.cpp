/*
 * Hands batches from sending threads to a receiver through a mutex-guarded deque. Both sides wait
 * on one condition variable and recheck the closed flag and the queue length.
 */
#include "devices/modbus/batch_channel.h"

namespace tavrix::devices::modbus {

bool BatchChannel::send(Batch batch, std::size_t) {
  {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return closed_ || queue_.size() < capacity_; });
    if (closed_) return false;
    queue_.push_back(std::move(batch));
  }
  // Woken outside the lock, the supervisor does not wake only to wait for it.
  cv_.notify_all();
  return true;
}

std::optional<Batch> BatchChannel::receive(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!cv_.wait_for(lock, timeout, [&] { return closed_ || !queue_.empty(); })) return std::nullopt;
  if (queue_.empty()) return std::nullopt;
  Batch b = std::move(queue_.front());
  queue_.pop_front();
  cv_.notify_all();
  return b;
}

void BatchChannel::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  // Queued batches are discarded, so a later receive returns nullopt at once instead of draining
  // them.
  queue_.clear();
  cv_.notify_all();
}

}  // namespace tavrix::devices::modbus
