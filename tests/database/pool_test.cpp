#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>
#include <thread>

#include "database/pool.h"
#include "testing/eventually.h"
#include "testing/temp_home.h"

namespace tavrix::database {
namespace {

using namespace std::chrono_literals;

using tavrix::testing::eventually;

class PoolTest : public ::testing::Test {
 protected:
  std::string file() const { return (dir_.path() / "pool.db").string(); }
  tavrix::testing::TempDir dir_;
};

TEST_F(PoolTest, ConnectionsCarryTheConnectionSettings) {
  auto pool = Pool::create(file());
  ASSERT_TRUE(pool.ok()) << pool.error();
  EXPECT_EQ(pool->open_connections(), 1u);  // the open itself opens the first one
  auto conn = pool->acquire();
  ASSERT_TRUE(conn.ok());
  struct Case {
    const char* pragma;
    Value want;
  };
  const Case cases[] = {
      {"PRAGMA journal_mode", std::string("wal")}, {"PRAGMA synchronous", std::int64_t{1}},
      {"PRAGMA temp_store", std::int64_t{2}},      {"PRAGMA mmap_size", std::int64_t{268435456}},
      {"PRAGMA busy_timeout", std::int64_t{5000}},
  };
  for (const Case& c : cases) {
    auto v = (*conn)->query_value(c.pragma);
    ASSERT_TRUE(v.ok() && v->has_value()) << c.pragma;
    EXPECT_EQ(**v, c.want) << c.pragma;
  }
}

TEST_F(PoolTest, SixteenthAcquirerWaitsThenTimesOut) {
  PoolOptions options;
  options.acquire_timeout = 300ms;
  auto pool = Pool::create(file(), options);
  ASSERT_TRUE(pool.ok());
  std::vector<PooledConnection> held;
  for (int i = 0; i < 15; ++i) {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok()) << i << ": " << c.error();
    held.push_back(std::move(*c));
  }
  EXPECT_EQ(pool->open_connections(), 15u);
  auto sixteenth = pool->acquire();
  ASSERT_FALSE(sixteenth.ok());
  EXPECT_EQ(sixteenth.error(), "pool timed out while waiting for an open connection");
  auto statement = pool->execute("CREATE TABLE t (x)");
  ASSERT_FALSE(statement.ok());
  EXPECT_EQ(pool->open_connections(), 15u);
  EXPECT_EQ(pool->waiting_acquirers(), 0u);
}

TEST_F(PoolTest, WaitersAreServedFirstComeFirstServed) {
  PoolOptions options;
  options.max_connections = 1;
  auto pool = Pool::create(file(), options);
  ASSERT_TRUE(pool.ok());
  auto held = pool->acquire();
  ASSERT_TRUE(held.ok());

  std::mutex order_mutex;
  std::vector<int> order;
  auto waiter = [&](int id) {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok());
    std::lock_guard lock(order_mutex);
    order.push_back(id);
  };  // the connection goes back as the lambda ends, serving the next waiter
  std::thread first(waiter, 1);
  ASSERT_TRUE(eventually([&] { return pool->waiting_acquirers() == 1; }, 5s));
  std::thread second(waiter, 2);
  ASSERT_TRUE(eventually([&] { return pool->waiting_acquirers() == 2; }, 5s));
  std::thread third(waiter, 3);
  ASSERT_TRUE(eventually([&] { return pool->waiting_acquirers() == 3; }, 5s));
  *held = PooledConnection();
  first.join();
  second.join();
  third.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pool->open_connections(), 1u);
}

TEST_F(PoolTest, ConnectionHandedBackInsideATransactionIsRolledBack) {
  PoolOptions options;
  options.max_connections = 1;  // the next acquire gets the same connection
  auto pool = Pool::create(file(), options);
  ASSERT_TRUE(pool.ok());
  ASSERT_TRUE(pool->execute("CREATE TABLE t (x)").ok());
  {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE((*c)->exec("BEGIN IMMEDIATE; INSERT INTO t VALUES (1);").ok());
    ASSERT_TRUE((*c)->in_transaction());
  }
  auto c = pool->acquire();
  ASSERT_TRUE(c.ok());
  EXPECT_FALSE((*c)->in_transaction());
  auto count = (*c)->query_value("SELECT count(*) FROM t");
  ASSERT_TRUE(count.ok() && count->has_value());
  EXPECT_EQ(std::get<std::int64_t>(**count), 0);
  // The write lock went with the rollback: another pool can write at once.
  auto other = Pool::create(file());
  ASSERT_TRUE(other.ok());
  EXPECT_TRUE(other->execute("INSERT INTO t VALUES (2)").ok());
}


// A holder that leaves a SELECT on its first row (a lookup that wants one value) must not leave
// its read snapshot to the next holder: another writer commits meanwhile, and a write on that
// snapshot would fail at once with "database is locked", busy time-out or not.
TEST_F(PoolTest, ConnectionHandedBackInTheMiddleOfASelectWritesAfterAnotherWriter) {
  PoolOptions options;
  options.max_connections = 1;  // the next acquire gets the same connection
  auto pool = Pool::create(file(), options);
  ASSERT_TRUE(pool.ok());
  ASSERT_TRUE(pool->execute("CREATE TABLE t (x)").ok());
  ASSERT_TRUE(pool->execute("INSERT INTO t VALUES (1), (2)").ok());
  {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok());
    auto st = (*c)->prepare("SELECT x FROM t");
    ASSERT_TRUE(st.ok());
    auto row = (*st)->step();
    ASSERT_TRUE(row.ok() && *row);
  }
  auto other = Pool::create(file());
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE(other->execute("INSERT INTO t VALUES (3)").ok());

  auto c = pool->acquire();
  ASSERT_TRUE(c.ok());
  // Nor read the table as it was: a list read on it would miss the other writer's row.
  auto count = (*c)->query_value("SELECT count(*) FROM t");
  ASSERT_TRUE(count.ok() && count->has_value());
  EXPECT_EQ(std::get<std::int64_t>(**count), 3);
  auto begun = (*c)->exec("BEGIN IMMEDIATE");
  ASSERT_TRUE(begun.ok()) << begun.error();
  EXPECT_TRUE((*c)->execute("INSERT INTO t VALUES (4)").ok());
  EXPECT_TRUE((*c)->exec("COMMIT").ok());
}
TEST_F(PoolTest, IdleAndOldConnectionsAreClosed) {
  struct Case {
    std::chrono::milliseconds idle;
    std::chrono::milliseconds lifetime;
  };
  for (const Case& c : {Case{50ms, 1h}, Case{1h, 50ms}}) {
    PoolOptions options;
    options.idle_timeout = c.idle;
    options.max_lifetime = c.lifetime;
    auto pool = Pool::create(file(), options);
    ASSERT_TRUE(pool.ok());
    EXPECT_TRUE(eventually([&] { return pool->open_connections() == 0; }, 5s));
    // Connections come back on demand.
    EXPECT_TRUE(pool->execute("CREATE TABLE IF NOT EXISTS t (x)").ok());
  }
}

TEST_F(PoolTest, UnusableIdleConnectionIsReplaced) {
  PoolOptions options;
  options.max_connections = 1;
  int opened = 0;
  options.on_connect = [&](Connection&) { ++opened; };
  auto pool = Pool::create(file(), options);
  ASSERT_TRUE(pool.ok());
  {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok());
    // Interrupting every statement makes this connection fail its check before hand-out.
    sqlite3_progress_handler((*c)->raw(), 1, [](void*) { return 1; }, nullptr);
  }
  auto c = pool->acquire();
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE((*c)->execute("CREATE TABLE t (x)").ok());
}

}  // namespace
}  // namespace tavrix::database
