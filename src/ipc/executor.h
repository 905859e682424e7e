// Runs tasks concurrently on threads that grow with demand: a task that blocks (a serial write
// waiting for its port loop) never holds back the next one, because a new thread starts whenever
// none is idle, up to `max_threads` running at once; past that, tasks queue. Threads stay until
// the destructor, which runs what is queued and joins them all.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrix::ipc {

class Executor {
 public:
  explicit Executor(std::size_t max_threads);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  void post(std::function<void()> task);

  std::size_t thread_count() const;  // threads started so far

 private:
  void run();

  const std::size_t max_threads_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tavrix::ipc
