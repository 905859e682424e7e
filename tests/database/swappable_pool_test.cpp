/*
 * Checks that the database pool behind a SwappableDbPool can be replaced while readers hold it. A
 * swap waits for the guards already out, and a reader that arrives while the swap is waiting
 * queues behind it and so gets the new pool. Copies of the shared object see each other's swaps,
 * whereas a plain Pool copied out of a guard stays with its old file.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "database/swappable_pool.h"
#include "testing/eventually.h"
#include "testing/temp_home.h"

namespace tavrix::database {
namespace {

using namespace std::chrono_literals;

using tavrix::testing::eventually;

TEST(SwappableDbPool, SwapWaitsForReadersAndLaterReadersSeeTheNewPool) {
  tavrix::testing::TempDir dir;
  auto old_pool = Pool::create((dir.path() / "old.db").string());
  auto new_pool = Pool::create((dir.path() / "new.db").string());
  ASSERT_TRUE(old_pool.ok() && new_pool.ok());
  // Each file holds one row with its own name, so the answer to a query tells which pool served
  // it.
  ASSERT_TRUE(old_pool->execute("CREATE TABLE which (name TEXT)").ok());
  ASSERT_TRUE(old_pool->execute("INSERT INTO which VALUES ('old')").ok());
  ASSERT_TRUE(new_pool->execute("CREATE TABLE which (name TEXT)").ok());
  ASSERT_TRUE(new_pool->execute("INSERT INTO which VALUES ('new')").ok());

  SwappableDbPool shared(*old_pool);
  const Pool copied = shared.read_pool().pool();  // copied out, guard dropped at once

  std::atomic<bool> swapped{false};
  // The optional lets the thread start inside the block below and be joined after it, once the
  // guard is gone.
  std::optional<std::thread> writer;
  std::future<std::string> later_reader;
  {
    // The swap cannot finish while this guard lives. The end of the block releases it, and joining
    // the writer before that would wait forever.
    PoolReadGuard held = shared.read_pool();
    writer.emplace([&] {
      shared.swap(*new_pool);
      swapped = true;
    });
    // The swap has to be queued before the later reader starts. Otherwise the reader could get in
    // first and rightly see the old pool.
    ASSERT_TRUE(eventually([&] { return shared.waiting() == 1; }, 5s));
    later_reader = std::async(std::launch::async, [&] {
      PoolReadGuard guard = shared.read_pool();
      auto rows = guard->query("SELECT name FROM which");
      return rows.ok() && !rows->empty() ? std::get<std::string>(rows->front().front()) : std::string("?");
    });
    ASSERT_TRUE(eventually([&] { return shared.waiting() == 2; }, 5s));
    // Both are queued behind the held guard, and the reader behind the writer.
    EXPECT_FALSE(swapped.load());
    // A wait of zero only asks for the state, so it does not hold up the test.
    EXPECT_EQ(later_reader.wait_for(0ms), std::future_status::timeout);
    EXPECT_EQ(held->path(), old_pool->path());
  }
  writer->join();
  EXPECT_TRUE(swapped.load());
  // get() waits for the reader to finish; "new" shows that the swap went ahead of it.
  EXPECT_EQ(later_reader.get(), "new");
  EXPECT_EQ(shared.read_pool()->path(), new_pool->path());

  // A handle copied before the swap keeps working on the old file.
  auto rows = copied.query("SELECT name FROM which");
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(std::get<std::string>(rows->front().front()), "old");
}

TEST(SwappableDbPool, CopiesShareOneLockAndPool) {
  tavrix::testing::TempDir dir;
  auto first = Pool::create((dir.path() / "a.db").string());
  auto second = Pool::create((dir.path() / "b.db").string());
  ASSERT_TRUE(first.ok() && second.ok());
  SwappableDbPool shared(*first);
  SwappableDbPool copy = shared;
  // The swap goes through the copy and is read through the original.
  copy.swap(*second);
  EXPECT_EQ(shared.read_pool()->path(), second->path());
}

}  // namespace
}  // namespace tavrix::database
