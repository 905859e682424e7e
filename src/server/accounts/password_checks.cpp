/*
 * Counts failed attempts per key until a lock falls, limits how many password hashes run at once,
 * and tracks the logins in progress per address. A login passes admission first, which refuses a
 * locked address or hands out a ticket. The ticket's doubtful mark picks the hashing places its
 * check waits for, and destroying the ticket takes the login off the running count. Failure
 * counters, hashing places and running logins each have their own mutex, and none is held during a
 * hash.
 */
#include "server/accounts/password_checks.h"

#include <algorithm>

namespace tavrix::server::accounts {

FailureLocks::FailureLocks(FailureLockOptions options, SteadyClock clock)
    : options_(options), clock_(std::move(clock)) {}

// The caller holds mutex_. The pointer leads into the map, so it is good only until that entry is
// erased or the mutex is released.
FailureLocks::Failures* FailureLocks::current_locked(const std::string& key, std::chrono::steady_clock::time_point now) {
  auto found = failures_.find(key);
  if (found == failures_.end()) return nullptr;
  if (found->second.locked_until && now >= *found->second.locked_until) {
    failures_.erase(found);  // the lock ran out: a fresh count
    return nullptr;
  }
  return &found->second;
}

std::optional<std::chrono::steady_clock::duration> FailureLocks::locked_for(const std::string& key) {
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  const Failures* f = current_locked(key, now);
  if (f == nullptr || !f->locked_until) return std::nullopt;
  // Above zero here, because current_locked has already erased an entry whose end is at or before
  // `now`.
  return *f->locked_until - now;
}

// Removes at most one entry, and the caller holds mutex_. Unlocked counters are ranked by their
// last failure and locks by their end: with A locked, B last failed at 5 and C last failed at 3, C
// goes.
void FailureLocks::make_room_locked() {
  if (failures_.size() < options_.max_tracked_keys) return;
  // A flood of new keys must not push out a lock: unlocked counters go first.
  auto oldest = failures_.end();
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    const bool unlocked = !it->second.locked_until;
    if (oldest == failures_.end()) {
      oldest = it;
      continue;
    }
    const bool oldest_unlocked = !oldest->second.locked_until;
    // An unlocked counter beats a lock whatever the times say, so the comparison further down only
    // sees two entries of the same kind.
    if (unlocked != oldest_unlocked) {
      if (unlocked) oldest = it;
      continue;
    }
    const auto when = unlocked ? it->second.last : *it->second.locked_until;
    const auto oldest_when = oldest_unlocked ? oldest->second.last : *oldest->second.locked_until;
    if (when < oldest_when) oldest = it;
  }
  // Still end() when the map is empty, which a limit of 0 tracked keys allows; erasing end() would
  // be undefined.
  if (oldest != failures_.end()) failures_.erase(oldest);
}

// True only for the one failure that sets the lock. With max_failures at 10, failures 1 to 9
// return false, the tenth returns true, and further ones during the lock return false again.
bool FailureLocks::record_failure(const std::string& key) {
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  Failures* f = current_locked(key, now);
  if (f == nullptr) {
    // Room is made before the insert: a fresh entry has a default `last`, so it could itself be
    // picked as the oldest, leaving `f` dangling.
    make_room_locked();
    f = &failures_[key];
  }
  if (f->locked_until) return false;  // already locked: the lock is not lengthened
  ++f->count;
  f->last = now;
  if (f->count < options_.max_failures) return false;
  f->locked_until = now + options_.lockout;
  return true;
}

// Drops the count and the lock together, since both live in the one entry.
void FailureLocks::clear(const std::string& key) {
  std::lock_guard lock(mutex_);
  failures_.erase(key);
}

std::size_t FailureLocks::failures(const std::string& key) {
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  const Failures* f = current_locked(key, now);
  return f == nullptr ? 0 : f->count;
}

std::set<std::string> FailureLocks::locked_keys() {
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  std::set<std::string> out;
  // Locks that ran out are skipped but not erased; this walk leaves the map as it is.
  for (const auto& [key, f] : failures_)
    if (f.locked_until && now < *f.locked_until) out.insert(key);
  return out;
}

// Holds one of the hashing places for its lifetime.
class PasswordChecks::Slot {
 public:
  explicit Slot(PasswordChecks& owner, bool doubtful = false)
      : owner_(owner), busy_(doubtful ? owner.doubtful_busy_ : owner.busy_) {
    // A limit set to 0 still gives one place, as the wait below could otherwise never end.
    const std::size_t places = std::max<std::size_t>(
        1, doubtful ? owner_.options_.max_concurrent_doubtful_hashes : owner_.options_.max_concurrent_hashes);
    std::unique_lock lock(owner_.slots_mutex_);
    owner_.slots_free_.wait(lock, [&] { return busy_ < places; });
    ++busy_;
  }
  ~Slot() {
    {
      std::lock_guard lock(owner_.slots_mutex_);
      --busy_;
    }
    // Both kinds wait on one condition: each waiter looks again.
    owner_.slots_free_.notify_all();
  }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  PasswordChecks& owner_;
  std::size_t& busy_;  // the owner's count of this kind
};

// Members are initialised in the order of their declaration, and options_ comes after the three
// locks, so they read `options` before it is moved from.
PasswordChecks::PasswordChecks(PasswordCheckOptions options)
    : accounts(options.account_locks, options.clock),
      addresses(options.address_locks, options.clock),
      system_password(options.system_password_locks, options.clock),
      options_(std::move(options)) {}

core::PasswordCheck PasswordChecks::verify(const std::optional<std::string>& stored, std::string_view password,
                                           bool doubtful) {
  if (!stored) {
    std::call_once(dummy_once_, [&] {
      // This slot is given back when the lambda ends, before the one below is taken. Holding both
      // with a single place would wait forever.
      Slot slot(*this, doubtful);
      dummy_hash_ = core::hash_password(core::random_token(16));
    });
    Slot slot(*this, doubtful);
    (void)options_.verify_password(dummy_hash_, password);
    return core::PasswordCheck::kMismatch;
  }
  Slot slot(*this, doubtful);
  return options_.verify_password(*stored, password);
}

// Uses the ordinary places, so it competes with the checks that are not doubtful.
std::string PasswordChecks::hash(std::string_view password) {
  Slot slot(*this);
  return core::hash_password(password);
}

LoginAdmission PasswordChecks::admit_login(const std::string& address) {
  LoginAdmission admission;
  if (auto left = addresses.locked_for(address)) {
    admission.refused = true;
    admission.locked_for = *left;
    return admission;
  }
  const bool failed_lately = addresses.failures(address) > 0;
  bool doubtful = false;
  {
    // Reading and raising the count under one lock keeps two simultaneous logins from both seeing
    // 0. From an address without failures, the first finds 0 and is not doubtful, and the second
    // finds 1 and is.
    std::lock_guard lock(running_mutex_);
    std::size_t& running = running_[address];
    doubtful = failed_lately || running > 0;
    ++running;
  }
  // Only a pointer to the checks is kept: they outlive every request of the servers they serve.
  admission.ticket = std::make_shared<LoginTicket>(doubtful, [this, address] { finish_login(address); });
  return admission;
}

std::size_t PasswordChecks::running_logins(const std::string& address) {
  std::lock_guard lock(running_mutex_);
  auto found = running_.find(address);
  return found == running_.end() ? 0 : found->second;
}

void PasswordChecks::finish_login(const std::string& address) {
  std::lock_guard lock(running_mutex_);
  auto found = running_.find(address);
  if (found == running_.end()) return;
  // Erasing at zero keeps the map down to addresses that have a login running.
  if (--found->second == 0) running_.erase(found);
}

}  // namespace tavrix::server::accounts
