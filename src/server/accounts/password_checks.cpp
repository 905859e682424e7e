#include "server/accounts/password_checks.h"

#include <algorithm>

namespace tavrix::server::accounts {

// Holds one of the hashing places for its lifetime.
class PasswordChecks::Slot {
 public:
  explicit Slot(PasswordChecks& owner) : owner_(owner) {
    std::unique_lock lock(owner_.slots_mutex_);
    owner_.slots_free_.wait(lock, [&] { return owner_.busy_ < std::max<std::size_t>(1, owner_.options_.max_concurrent_hashes); });
    ++owner_.busy_;
  }
  ~Slot() {
    {
      std::lock_guard lock(owner_.slots_mutex_);
      --owner_.busy_;
    }
    owner_.slots_free_.notify_one();
  }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  PasswordChecks& owner_;
};

PasswordChecks::PasswordChecks(PasswordCheckOptions options) : options_(std::move(options)) {}

core::PasswordCheck PasswordChecks::verify(const std::optional<std::string>& stored, std::string_view password) {
  if (!stored) {
    std::call_once(dummy_once_, [&] {
      Slot slot(*this);
      dummy_hash_ = core::hash_password(core::random_token(16));
    });
    Slot slot(*this);
    (void)options_.verify_password(dummy_hash_, password);
    return core::PasswordCheck::kMismatch;
  }
  Slot slot(*this);
  return options_.verify_password(*stored, password);
}

std::string PasswordChecks::hash(std::string_view password) {
  Slot slot(*this);
  return core::hash_password(password);
}

bool PasswordChecks::locked(const std::string& key) {
  const auto now = options_.clock();
  std::lock_guard lock(failures_mutex_);
  auto found = failures_.find(key);
  if (found == failures_.end() || !found->second.locked_until) return false;
  if (now < *found->second.locked_until) return true;
  failures_.erase(found);  // the lock ran out: a fresh count
  return false;
}

void PasswordChecks::record_failure(const std::string& key) {
  const auto now = options_.clock();
  std::lock_guard lock(failures_mutex_);
  if (failures_.size() >= options_.max_tracked_keys && failures_.count(key) == 0) {
    auto oldest = std::min_element(failures_.begin(), failures_.end(),
                                   [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
    if (oldest != failures_.end()) failures_.erase(oldest);
  }
  Failures& f = failures_[key];
  ++f.count;
  f.last = now;
  if (f.count >= options_.max_failures) f.locked_until = now + options_.lockout;
}

void PasswordChecks::record_success(const std::string& key) {
  std::lock_guard lock(failures_mutex_);
  failures_.erase(key);
}

}  // namespace tavrix::server::accounts
