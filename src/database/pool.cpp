/*
 * Shares a limited number of SQLite connections between threads. Pool is a handle on a shared
 * PoolImpl; acquire wraps a connection in a PooledConnection, whose release sends it through
 * give_back to the first waiter or the idle list. mutex_ guards idle_, waiters_ and open_, while
 * connections are opened, tested and closed outside it. A slot is counted in open_ before its
 * connection exists, so a path that loses the connection must give the slot back.
 */
#include "database/pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/logging.h"
#include "database/init_database.h"

namespace tavrix::database {

using Clock = std::chrono::steady_clock;

inline constexpr const char* kAcquireTimeoutText = "pool timed out while waiting for an open connection";

// Owns the connections of one pool. The reaper thread belongs to the pool: it closes idle
// connections past their idle time or lifetime and stops when the last handle goes.
class PoolImpl {
 public:
  PoolImpl(std::string path, PoolOptions options) : path_(std::move(path)), options_(std::move(options)) {
    // Started in the body, when the members that the thread uses are already built.
    reaper_ = std::jthread([this](std::stop_token stop) { reap(stop); });
  }

  const std::string& path() const { return path_; }

  std::size_t open_connections() {
    std::lock_guard lock(mutex_);
    return open_;
  }

  std::size_t waiting_acquirers() {
    std::lock_guard lock(mutex_);
    return waiters_.size();
  }

  Result<PooledConnection> acquire(const std::shared_ptr<PoolImpl>& self);
  void give_back(std::unique_ptr<Connection> conn, Clock::time_point created);
  // Opens the first connection of a new pool and parks it idle.
  Status open_first();

 private:
  struct Idle {
    std::unique_ptr<Connection> conn;
    Clock::time_point created;
    Clock::time_point idle_since;
  };
  // One queued acquirer; served in arrival order with a connection or a permit to open one.
  struct Waiter {
    // A Waiter lives on the stack of its acquire call. Its pointer must leave waiters_ before that
    // call returns: the server pops it, or the timeout erases it.
    std::condition_variable cv;
    // Set under the pool's mutex and used as the wait predicate, so a spurious wakeup is ignored.
    // When it is true and conn is null, the waiter holds a permit to open a connection.
    bool served = false;
    std::unique_ptr<Connection> conn;
    Clock::time_point created{};
  };
  struct Grant {
    std::unique_ptr<Connection> conn;  // null: the holder may open a new connection
    Clock::time_point created{};
  };

  bool expired(const Idle& idle, Clock::time_point now) const {
    // Idle time starts afresh at each return, whereas lifetime runs on from `created`, which
    // travels with the connection through every holder.
    return now - idle.idle_since >= options_.idle_timeout || now - idle.created >= options_.max_lifetime;
  }
  // Moves expired idle connections to `closed` (closed outside the lock).
  void sweep_locked(Clock::time_point now, std::vector<std::unique_ptr<Connection>>& closed);
  // A connection slot became free: the first waiter may open a new connection.
  void pass_slot_locked();
  Result<std::unique_ptr<Connection>> open_connection();
  void reap(std::stop_token stop);

  const std::string path_;
  const PoolOptions options_;
  std::mutex mutex_;
  std::deque<Idle> idle_;          // most recently returned last
  std::deque<Waiter*> waiters_;    // arrival order
  std::size_t open_ = 0;           // connections that exist or are being opened
  std::condition_variable_any reaper_cv_;
  std::jthread reaper_;  // last member: stopped and joined before the rest goes
};

void PoolImpl::sweep_locked(Clock::time_point now, std::vector<std::unique_ptr<Connection>>& closed) {
  for (auto it = idle_.begin(); it != idle_.end();) {
    if (expired(*it, now)) {
      closed.push_back(std::move(it->conn));
      it = idle_.erase(it);
      // Lowered before pass_slot_locked, which compares open_ with the maximum.
      --open_;
      pass_slot_locked();
    } else {
      ++it;
    }
  }
}

void PoolImpl::pass_slot_locked() {
  if (waiters_.empty() || open_ >= options_.max_connections) return;
  Waiter* w = waiters_.front();
  waiters_.pop_front();
  // The slot is counted for the waiter before it wakes, so no newcomer can take it. With a maximum
  // of 10, open_ drops to 9 when a connection goes and is back at 10 here.
  ++open_;
  w->served = true;
  // Notified under the lock: once the mutex is free, the waiter may return and destroy this
  // condition variable.
  w->cv.notify_one();
}

Result<std::unique_ptr<Connection>> PoolImpl::open_connection() {
  auto conn = Connection::open(path_);
  if (!conn) return conn;
  if (options_.on_connect) options_.on_connect(**conn);
  return conn;
}

Status PoolImpl::open_first() {
  {
    std::lock_guard lock(mutex_);
    ++open_;
  }
  auto conn = open_connection();
  if (!conn) {
    std::lock_guard lock(mutex_);
    --open_;
    return Error{conn.error()};
  }
  give_back(std::move(*conn), Clock::now());
  return {};
}

Result<PooledConnection> PoolImpl::acquire(const std::shared_ptr<PoolImpl>& self) {
  const auto start = Clock::now();
  // Set once for all rounds of the loop, so a retry after a broken connection gets no extra time.
  // It limits the wait in the queue, not the opening of a connection.
  const auto deadline = start + options_.acquire_timeout;
  for (;;) {
    Grant grant;
    std::vector<std::unique_ptr<Connection>> closed;
    {
      std::unique_lock lock(mutex_);
      sweep_locked(Clock::now(), closed);
      // A newcomer takes an idle connection only when nobody is queued; otherwise it would
      // overtake earlier waiters.
      if (waiters_.empty() && !idle_.empty()) {
        // Taking the most recently returned connection lets the others reach their idle timeout
        // when load is low.
        grant.conn = std::move(idle_.back().conn);
        grant.created = idle_.back().created;
        idle_.pop_back();
      } else if (waiters_.empty() && open_ < options_.max_connections) {
        ++open_;
      } else {
        Waiter w;
        waiters_.push_back(&w);
        if (!w.cv.wait_until(lock, deadline, [&] { return w.served; })) {
          // The predicate is checked once more at the deadline, so a waiter served at the last
          // moment keeps its grant. One that was not served is still queued and must be removed
          // before `w` dies.
          std::erase(waiters_, &w);
          return make_error(kAcquireTimeoutText);
        }
        grant.conn = std::move(w.conn);
        grant.created = w.created;
      }
    }
    closed.clear();

    if (grant.conn) {
      // An idle connection is tested before it is handed out; a broken one gives up its slot.
      auto probe = grant.conn->query_value("SELECT 1");
      if (!probe) {
        core::logger(kDatabaseLogTarget)->debug("Closing an unusable pooled connection: {}", probe.error());
        grant.conn.reset();
        std::lock_guard lock(mutex_);
        --open_;
        // The freed slot goes to the first waiter, if there is one; this call then starts over and
        // may have to queue.
        pass_slot_locked();
        continue;
      }
    } else {
      auto opened = open_connection();
      if (!opened) {
        std::lock_guard lock(mutex_);
        --open_;
        // Without this a waiter could sleep until its deadline although a slot is free.
        pass_slot_locked();
        return Error{opened.error()};
      }
      grant.conn = std::move(*opened);
      grant.created = Clock::now();
    }

    const auto waited = Clock::now() - start;
    if (waited > options_.slow_acquire_warning) {
      core::logger(kDatabaseLogTarget)
          ->warn("Acquiring a database connection took {} ms",
                 std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
    }
    // The copy of `self` keeps the PoolImpl alive while the connection is out, even if the last
    // Pool handle goes.
    return PooledConnection(self, std::move(grant.conn), grant.created);
  }
}

void PoolImpl::give_back(std::unique_ptr<Connection> conn, Clock::time_point created) {
  bool keep = true;
  // Whatever the holder left half-read must not hold a snapshot into the next holder's writes.
  conn->reset_statements();
  if (conn->in_transaction()) {
    // A holder that returns mid-transaction must not leave its writes or locks to the next one.
    auto st = conn->exec("ROLLBACK");
    if (!st) core::logger(kDatabaseLogTarget)->debug("Rollback of a returned connection failed: {}", st.error());
    keep = st.ok() && !conn->in_transaction();
  }
  const auto now = Clock::now();
  if (now - created >= options_.max_lifetime) keep = false;

  // Declared before the lock is taken, so a discarded connection is closed after the mutex is
  // released.
  std::unique_ptr<Connection> discarded;
  {
    std::lock_guard lock(mutex_);
    if (!keep) {
      discarded = std::move(conn);
      --open_;
      pass_slot_locked();
    } else if (!waiters_.empty()) {
      Waiter* w = waiters_.front();
      waiters_.pop_front();
      // Handed over directly: the connection only changes holder, so open_ stays as it is.
      w->conn = std::move(conn);
      w->created = created;
      w->served = true;
      w->cv.notify_one();
    } else {
      idle_.push_back(Idle{std::move(conn), created, now});
    }
  }
  // Ends the reaper's wait for a first idle connection.
  reaper_cv_.notify_all();
}

void PoolImpl::reap(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    std::vector<std::unique_ptr<Connection>> closed;
    const auto now = Clock::now();
    sweep_locked(now, closed);
    if (!closed.empty()) {
      lock.unlock();
      closed.clear();
      lock.lock();
      // The lists may have changed while the mutex was free, so the sweep starts over.
      continue;
    }
    if (idle_.empty()) {
      reaper_cv_.wait(lock, stop, [&] { return !idle_.empty(); });
      continue;
    }
    auto next = Clock::time_point::max();
    for (const Idle& idle : idle_) {
      // The earliest expiry of any idle connection. With an idle timeout of 10 minutes and a
      // lifetime of 30, one opened at minute 0 and returned at minute 25 expires at 30, not 35.
      next = std::min({next, idle.idle_since + options_.idle_timeout, idle.created + options_.max_lifetime});
    }
    // The predicate stays false, so a notification alone does not end this wait; it lasts until
    // `next` or a stop request.
    reaper_cv_.wait_until(lock, stop, next, [] { return false; });
  }
}

// ---- PooledConnection ----

PooledConnection::PooledConnection(std::shared_ptr<PoolImpl> pool, std::unique_ptr<Connection> conn,
                                   std::chrono::steady_clock::time_point created)
    : pool_(std::move(pool)), conn_(std::move(conn)), created_(created) {}

PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : pool_(std::move(other.pool_)), conn_(std::move(other.conn_)), created_(other.created_) {}

PooledConnection& PooledConnection::operator=(PooledConnection&& other) noexcept {
  if (this != &other) {
    release();
    pool_ = std::move(other.pool_);
    conn_ = std::move(other.conn_);
    created_ = other.created_;
  }
  return *this;
}

PooledConnection::~PooledConnection() { release(); }

void PooledConnection::release() {
  // Moved-from and already released objects fail this test, so a second release does nothing.
  if (pool_ && conn_) pool_->give_back(std::move(conn_), created_);
  conn_.reset();
  pool_.reset();
}

// ---- Pool ----

Result<Pool> Pool::create(const std::string& path, PoolOptions options) {
  Pool pool;
  pool.impl_ = std::make_shared<PoolImpl>(path, std::move(options));
  // Opening one connection at once makes an unusable path fail here and not at the first query.
  if (auto st = pool.impl_->open_first(); !st) return Error{st.error()};
  return pool;
}

Result<PooledConnection> Pool::acquire() const {
  if (!impl_) return make_error("the database is not open");
  return impl_->acquire(impl_);
}

Result<std::int64_t> Pool::execute(std::string_view sql, const std::vector<Value>& params) const {
  auto conn = acquire();
  if (!conn) return Error{conn.error()};
  // The connection goes back when this returns, so two calls may run on different ones. A
  // transaction over several statements needs one connection held through acquire.
  return (*conn)->execute(sql, params);
}

Result<std::vector<Row>> Pool::query(std::string_view sql, const std::vector<Value>& params) const {
  auto conn = acquire();
  if (!conn) return Error{conn.error()};
  return (*conn)->query(sql, params);
}

const std::string& Pool::path() const {
  // Static, so the returned reference stays valid for a Pool that was never opened.
  static const std::string kNone;
  return impl_ ? impl_->path() : kNone;
}

std::size_t Pool::open_connections() const { return impl_ ? impl_->open_connections() : 0; }

std::size_t Pool::waiting_acquirers() const { return impl_ ? impl_->waiting_acquirers() : 0; }

}  // namespace tavrix::database
