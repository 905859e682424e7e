/*
 * Checks that a read-write lock admits its waiters in order of arrival: a reader that comes after
 * a waiting writer does not pass it, neighbouring readers in the queue hold together, and a writer
 * enters once the readers ahead have left. The tests line threads up through the lock's count of
 * waiters, so each step starts from a known queue.
 */
#include "core/fair_rwlock.h"

#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/time_scale.h"

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

using namespace std::chrono_literals;

// Waits (without a fixed sleep) until `n` acquirers are queued on the lock.
bool wait_until_waiting(FairRwLock& lock, std::uint64_t n) {
  const auto deadline = tavrix::testing::deadline_after(10s);
  // The count must be met exactly, so callers start one waiter at a time and wait after each.
  while (lock.waiting() != n) {
    // Giving up lets the caller's assertion fail where the test would otherwise hang.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Collects events from several threads. The threads add their entry while they hold the lock under
// test, so the list shows the order of admission.
class Order {
 public:
  void add(std::string what) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(what));
  }
  // Returns a copy made under the mutex, so it can be examined while other threads still add.
  std::vector<std::string> items() {
    std::lock_guard lock(mutex_);
    return items_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> items_;
};

TEST(FairRwLock, LaterReaderWaitsBehindWaitingWriter) {
  FairRwLock lock;
  Order order;
  lock.lock_shared();  // the first reader holds

  std::thread writer([&] {
    WriteGuard guard(lock);
    order.add("writer");
  });
  // The writer must be queued before the late reader starts; otherwise the reader could rightly
  // share the first reader's hold.
  ASSERT_TRUE(wait_until_waiting(lock, 1));
  std::thread late_reader([&] {
    ReadGuard guard(lock);
    order.add("late reader");
  });
  // Two waiters prove that the late reader is queued although the lock is held only for reading.
  ASSERT_TRUE(wait_until_waiting(lock, 2));
  EXPECT_TRUE(order.items().empty()) << "nobody may pass the first reader's hold";

  lock.unlock_shared();
  writer.join();
  late_reader.join();
  EXPECT_EQ(order.items(), (std::vector<std::string>{"writer", "late reader"}));
  EXPECT_EQ(lock.waiting(), 0u);
}

TEST(FairRwLock, ConsecutiveReadersAreAdmittedTogether) {
  FairRwLock lock;
  {
    // Without a writer a second reader enters while the first holds.
    ReadGuard first(lock);
    // The second reader needs its own thread, as a second read on one thread aborts in debug
    // builds.
    auto second = std::async(std::launch::async, [&] { ReadGuard guard(lock); });
    ASSERT_EQ(second.wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
  }
  // Readers queued behind a writer enter together once it leaves: each holds until both are in.
  lock.lock();
  std::latch both_in(2);
  auto reader = [&] {
    ReadGuard guard(lock);
    // Neither reader leaves before the other has entered. If the lock let them in one by one, the
    // first would stay here and the waits below would run out.
    both_in.arrive_and_wait();
  };
  auto a = std::async(std::launch::async, reader);
  ASSERT_TRUE(wait_until_waiting(lock, 1));
  auto b = std::async(std::launch::async, reader);
  ASSERT_TRUE(wait_until_waiting(lock, 2));
  lock.unlock();
  ASSERT_EQ(a.wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
  ASSERT_EQ(b.wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
}

TEST(FairRwLock, WriterWaitsForEveryReaderToLeave) {
  FairRwLock lock;
  std::latch readers_in(2);
  std::promise<void> release_first;
  std::promise<void> release_second;
  // Each reader owns its own future, so the test can let them go one after the other.
  auto hold = [&](std::future<void> release) {
    ReadGuard guard(lock);
    readers_in.count_down();
    release.wait();
  };
  std::thread first(hold, release_first.get_future());
  std::thread second(hold, release_second.get_future());
  // Both holds must be in place before the writer starts, or it might enter ahead of a reader.
  readers_in.wait();

  std::atomic<bool> written{false};
  std::thread writer([&] {
    WriteGuard guard(lock);
    written = true;
  });
  ASSERT_TRUE(wait_until_waiting(lock, 1));
  release_first.set_value();
  first.join();
  // The first thread has been joined, so its hold is gone and the writer is now kept out by the
  // second reader alone.
  EXPECT_EQ(lock.waiting(), 1u) << "one reader still holds";
  EXPECT_FALSE(written);
  release_second.set_value();
  second.join();
  writer.join();
  EXPECT_TRUE(written);
}

TEST(FairRwLockDeathTest, SecondReadOnOneThreadAbortsInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check exists in debug builds only";
#else
  // The block runs in a child process, so the abort does not end the test run, and "second" is
  // looked for in what the child prints to stderr.
  EXPECT_DEATH(
      {
        FairRwLock lock;
        ReadGuard first(lock);
        ReadGuard second(lock);
      },
      "second");
#endif
}

}  // namespace
}  // namespace tavrix::core
