// The connection pool of one project database. `Pool` is a shared handle: copies are cheap and
// use the same connections; the connections close when the last copy is dropped.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/result.h"
#include "database/connection.h"

namespace tavrix::database {

struct PoolOptions {
  std::size_t max_connections = 15;
  std::chrono::milliseconds acquire_timeout{30000};
  std::chrono::milliseconds idle_timeout{10 * 60 * 1000};
  std::chrono::milliseconds max_lifetime{30 * 60 * 1000};
  std::chrono::milliseconds slow_acquire_warning{2000};
  // Called once for every newly opened connection (tests attach a statement trace).
  std::function<void(Connection&)> on_connect;
};

class PoolImpl;

// A connection taken from the pool; handed back when destroyed. A connection handed back inside
// an open transaction is rolled back first.
class PooledConnection {
 public:
  PooledConnection() = default;
  PooledConnection(std::shared_ptr<PoolImpl> pool, std::unique_ptr<Connection> conn,
                   std::chrono::steady_clock::time_point created);
  PooledConnection(PooledConnection&&) noexcept;
  PooledConnection& operator=(PooledConnection&&) noexcept;
  ~PooledConnection();

  Connection* operator->() const { return conn_.get(); }
  Connection& operator*() const { return *conn_; }
  Connection* get() const { return conn_.get(); }

 private:
  void release();
  std::shared_ptr<PoolImpl> pool_;
  std::unique_ptr<Connection> conn_;
  std::chrono::steady_clock::time_point created_{};
};

class Pool {
 public:
  Pool() = default;
  // Builds the pool and opens its first connection (returned idle).
  static Result<Pool> create(const std::string& path, PoolOptions options = {});

  // Waits first come, first served up to the acquire time-out; the error text on time-out is
  // "pool timed out while waiting for an open connection".
  Result<PooledConnection> acquire() const;

  // Convenience for one statement on a connection of its own.
  Result<std::int64_t> execute(std::string_view sql, const std::vector<Value>& params = {}) const;
  Result<std::vector<Row>> query(std::string_view sql, const std::vector<Value>& params = {}) const;

  const std::string& path() const;
  bool valid() const { return impl_ != nullptr; }
  std::size_t open_connections() const;  // for tests
  std::size_t waiting_acquirers() const;  // for tests

 private:
  std::shared_ptr<PoolImpl> impl_;
};

}  // namespace tavrix::database
