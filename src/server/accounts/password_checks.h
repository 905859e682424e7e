// Password checks for the login and the system password: Argon2 work limited to a few at a
// time (each costs tens of megabytes and most of a core), a dummy hash for unknown users so
// the answer takes as long as for a wrong password, and the locks that repeated failures earn:
// an account after its failures in a row, a client address after its own (refused before any
// hash, so guessing from one host costs the server nothing once it has failed enough), and the
// system password per address.
//
// Thread-safe; one instance is shared by the routes of the three servers.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/password_hash.h"

namespace tavrix::server::accounts {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

struct FailureLockOptions {
  std::size_t max_failures = 10;       // failures in a row of one key before the lock
  std::chrono::minutes lockout{30};
  std::size_t max_tracked_keys = 4096;  // counters kept; unlocked ones go first, the oldest first
};

// Failures in a row per key (an account, an address); a key locks for `lockout` once it has
// `max_failures`, and a success or an administrator clears it.
class FailureLocks {
 public:
  FailureLocks(FailureLockOptions options, SteadyClock clock);

  // The time left while the key is locked, nullopt otherwise.
  std::optional<std::chrono::steady_clock::duration> locked_for(const std::string& key);
  bool locked(const std::string& key) { return locked_for(key).has_value(); }
  // One more failure; true when it locked the key.
  bool record_failure(const std::string& key);
  void clear(const std::string& key);
  // Failures counted for the key since its last success (0 once a lock ran out).
  std::size_t failures(const std::string& key);
  std::set<std::string> locked_keys();

 private:
  struct Failures {
    std::size_t count = 0;
    std::chrono::steady_clock::time_point last;
    std::optional<std::chrono::steady_clock::time_point> locked_until;
  };
  // Drops the key's lock once it ran out; the entry, or nullptr when none is left.
  Failures* current_locked(const std::string& key, std::chrono::steady_clock::time_point now);
  void make_room_locked();

  FailureLockOptions options_;
  SteadyClock clock_;
  std::mutex mutex_;
  std::map<std::string, Failures> failures_;
};

struct PasswordCheckOptions {
  std::size_t max_concurrent_hashes = 2;
  // Checks likely to fail hash in places of their own, so they never take one a correct login needs.
  std::size_t max_concurrent_doubtful_hashes = 1;
  FailureLockOptions account_locks{10, std::chrono::minutes(30)};
  // Failed logins in a row from one address, whatever the account names: random names would
  // get around the account locks.
  FailureLockOptions address_locks{20, std::chrono::minutes(15)};
  FailureLockOptions system_password_locks{10, std::chrono::minutes(15)};
  SteadyClock clock = [] { return std::chrono::steady_clock::now(); };
  // The Argon2 check itself; tests hold it to keep logins inside the hashing lane.
  std::function<core::PasswordCheck(std::string_view stored, std::string_view password)> verify_password =
      core::verify_password;
};

// A login admitted from an address; it counts as running from there while it is held.
class LoginTicket {
 public:
  LoginTicket(bool doubtful, std::function<void()> done) : doubtful(doubtful), done_(std::move(done)) {}
  ~LoginTicket() { done_(); }
  LoginTicket(const LoginTicket&) = delete;
  LoginTicket& operator=(const LoginTicket&) = delete;

  // Likely to fail (its address failed lately, or has a login running): checked on a lane and
  // in hashing places of its own, so it cannot delay the logins of others.
  const bool doubtful;

 private:
  std::function<void()> done_;
};

// What the login's admission decided for one request, before its body is read.
struct LoginAdmission {
  bool refused = false;  // the address is locked
  std::chrono::steady_clock::duration locked_for{};
  std::shared_ptr<LoginTicket> ticket;  // when not refused
};

class PasswordChecks {
 public:
  explicit PasswordChecks(PasswordCheckOptions options = {});

  // verify_password under the concurrency limit. Without a stored value (unknown user) a dummy
  // hash is checked instead and the answer is a mismatch. A doubtful check takes one of the
  // doubtful places.
  core::PasswordCheck verify(const std::optional<std::string>& stored, std::string_view password,
                             bool doubtful = false);
  // hash_password under the concurrency limit.
  std::string hash(std::string_view password);

  // Before a login's body is read, from its client address.
  LoginAdmission admit_login(const std::string& address);
  // Logins admitted from the address and not yet answered.
  std::size_t running_logins(const std::string& address);

  FailureLocks accounts;         // by user name; only accounts that exist are counted
  FailureLocks addresses;        // by client address, for the login
  FailureLocks system_password;  // by client address

 private:
  class Slot;
  void finish_login(const std::string& address);

  PasswordCheckOptions options_;
  std::mutex slots_mutex_;
  std::condition_variable slots_free_;
  std::size_t busy_ = 0;
  std::size_t doubtful_busy_ = 0;
  std::once_flag dummy_once_;
  std::string dummy_hash_;
  std::mutex running_mutex_;
  std::map<std::string, std::size_t> running_;  // logins in progress by address
};

}  // namespace tavrix::server::accounts
