#include "ipc/executor.h"

#include "core/logging.h"
#include "ipc/log_target.h"

namespace tavrix::ipc {

Executor::Executor(std::size_t max_threads) : max_threads_(max_threads == 0 ? 1 : max_threads) {}

Executor::~Executor() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  // No thread starts once stopping_ is set, so the list is final here.
  for (auto& t : threads_) t.join();
}

void Executor::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // Idle threads take queued tasks first; a thread starts only for what they cannot take.
    if (tasks_.size() > idle_ && threads_.size() < max_threads_ && !stopping_) {
      threads_.emplace_back([this] { run(); });
    }
  }
  cv_.notify_one();
}

std::size_t Executor::thread_count() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void Executor::run() {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      cv_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      --idle_;
      if (tasks_.empty()) return;  // stopping, and nothing left to run
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      core::logger(kIpcLogTarget)->error("IPC task failed: {}", e.what());
    } catch (...) {
      core::logger(kIpcLogTarget)->error("IPC task failed with an unknown exception");
    }
  }
}

}  // namespace tavrix::ipc
