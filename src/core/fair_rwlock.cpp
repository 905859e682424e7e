#include "core/fair_rwlock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tavrix::core {
namespace {

#ifndef NDEBUG
// The locks this thread holds a read place of; a second read place on one of them deadlocks as
// soon as a writer queues between the two, so debug builds stop at the first one.
thread_local std::vector<const FairRwLock*> t_read_held;
#endif

}  // namespace

void FairRwLock::lock_shared() {
#ifndef NDEBUG
  if (std::find(t_read_held.begin(), t_read_held.end(), this) != t_read_held.end()) {
    std::fputs("FairRwLock: a thread that holds a read guard asked for a second one (deadlock risk)\n", stderr);
    std::abort();
  }
#endif
  {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = next_ticket_++;
    cv_.wait(lock, [&] { return serving_ == ticket && !writer_ && readers_ < kMaxReaders; });
    ++readers_;
    ++serving_;  // the next in line may be a reader too: it is admitted alongside
  }
  cv_.notify_all();
#ifndef NDEBUG
  t_read_held.push_back(this);
#endif
}

void FairRwLock::unlock_shared() {
#ifndef NDEBUG
  auto it = std::find(t_read_held.begin(), t_read_held.end(), this);
  if (it != t_read_held.end()) t_read_held.erase(it);
#endif
  {
    std::lock_guard lock(mutex_);
    --readers_;
  }
  cv_.notify_all();
}

void FairRwLock::lock() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = next_ticket_++;
  // Holding the turn (serving_ stays at this ticket) keeps every later arrival waiting.
  cv_.wait(lock, [&] { return serving_ == ticket && !writer_ && readers_ == 0; });
  writer_ = true;
  ++serving_;
}

void FairRwLock::unlock() {
  {
    std::lock_guard lock(mutex_);
    writer_ = false;
  }
  cv_.notify_all();
}

std::uint64_t FairRwLock::waiting() {
  std::lock_guard lock(mutex_);
  return next_ticket_ - serving_;
}

}  // namespace tavrix::core
