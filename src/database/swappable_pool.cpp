#include "database/swappable_pool.h"

#include "database/tag_values.h"

namespace tavrix::database {

SwappableDbPool::SwappableDbPool(Pool pool) { state_->pool = std::move(pool); }

PoolReadGuard SwappableDbPool::read_pool() const { return PoolReadGuard(state_->lock, state_->pool); }

void SwappableDbPool::swap(Pool pool) {
  Pool replaced;
  {
    core::WriteGuard guard(state_->lock);
    replaced = std::move(state_->pool);
    state_->pool = std::move(pool);
    // Under the write guard: no batch of the old project is running, and the next one refills.
    tag_rows_changed();
  }
  // The old pool closes its connections here, or later when its last copy goes, outside the lock.
}

}  // namespace tavrix::database
