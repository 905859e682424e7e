// A fair reader-writer lock: acquirers are served in arrival order, so once a writer waits,
// readers that come after it wait behind it and a steady stream of readers cannot starve it.
// Up to 2^29 - 1 readers at once. Debug builds abort when a thread that already holds a read
// place asks for another (that pattern deadlocks as soon as a writer queues between the two).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tavrix::core {

class FairRwLock {
 public:
  static constexpr std::uint32_t kMaxReaders = (1u << 29) - 1;

  void lock_shared();
  void unlock_shared();
  void lock();
  void unlock();

  // Acquirers that arrived and are not yet admitted (tests use it to know a waiter is queued).
  std::uint64_t waiting();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::uint64_t next_ticket_ = 0;    // handed to each arriving acquirer
  std::uint64_t serving_ = 0;        // first ticket not yet admitted
  std::uint32_t readers_ = 0;        // readers admitted and not yet gone
  bool writer_ = false;              // a writer is admitted
};

// RAII guards: std::shared_lock<FairRwLock> and std::unique_lock<FairRwLock> work as well.
class ReadGuard {
 public:
  explicit ReadGuard(FairRwLock& lock) : lock_(&lock) { lock_->lock_shared(); }
  ~ReadGuard() { if (lock_) lock_->unlock_shared(); }
  ReadGuard(ReadGuard&& other) noexcept : lock_(other.lock_) { other.lock_ = nullptr; }
  ReadGuard(const ReadGuard&) = delete;
  ReadGuard& operator=(const ReadGuard&) = delete;
  ReadGuard& operator=(ReadGuard&&) = delete;

 private:
  FairRwLock* lock_;
};

class WriteGuard {
 public:
  explicit WriteGuard(FairRwLock& lock) : lock_(&lock) { lock_->lock(); }
  ~WriteGuard() { if (lock_) lock_->unlock(); }
  WriteGuard(WriteGuard&& other) noexcept : lock_(other.lock_) { other.lock_ = nullptr; }
  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;
  WriteGuard& operator=(WriteGuard&&) = delete;

 private:
  FairRwLock* lock_;
};

}  // namespace tavrix::core
