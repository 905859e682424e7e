// SwappableDbPool: the shared handle to the current project's pool behind a fair reader-writer
// lock. A handler, command or engine pass takes one read guard with read_pool() and holds it
// across its statements; only the project switch takes the write side (swap).
#pragma once
#include <cstdint>
#include <memory>

#include "core/fair_rwlock.h"
#include "database/pool.h"

namespace tavrix::database {

class SwappableDbPool;

class PoolReadGuard {
 public:
  PoolReadGuard(PoolReadGuard&&) noexcept = default;
  const Pool& pool() const { return *pool_; }
  const Pool* operator->() const { return pool_; }

 private:
  friend class SwappableDbPool;
  PoolReadGuard(core::FairRwLock& lock, const Pool& pool) : guard_(lock), pool_(&pool) {}
  core::ReadGuard guard_;
  const Pool* pool_;
};

class SwappableDbPool {
 public:
  SwappableDbPool() = default;  // holds an invalid pool until the first swap
  explicit SwappableDbPool(Pool pool);

  // Waits while a writer holds or waits for the lock.
  PoolReadGuard read_pool() const;
  // Takes the write side (waits for every read guard then held), replaces the pool, releases.
  void swap(Pool pool);
  // Acquirers queued on the lock and not yet admitted (tests use it to order their steps).
  std::uint64_t waiting() const { return state_->lock.waiting(); }

 private:
  struct State {
    mutable core::FairRwLock lock;
    Pool pool;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavrix::database
