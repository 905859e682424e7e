// Password checks for the login and the system password: Argon2 work limited to a few at a
// time (each costs tens of megabytes and most of a core), a dummy hash for unknown users so
// the answer takes as long as for a wrong password, and throttling of repeated failures.
//
// Thread-safe; one instance is shared by the routes of the three servers.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/password_hash.h"

namespace tavrix::server::accounts {

struct PasswordCheckOptions {
  std::size_t max_concurrent_hashes = 2;
  std::size_t max_failures = 10;           // failures in a row of one key before the lock
  std::chrono::minutes lockout{15};
  std::size_t max_tracked_keys = 4096;     // failure counters kept; the oldest go first
  std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
  // The Argon2 check itself; tests hold it to keep logins inside the hashing lane.
  std::function<core::PasswordCheck(std::string_view stored, std::string_view password)> verify_password =
      core::verify_password;
};

class PasswordChecks {
 public:
  explicit PasswordChecks(PasswordCheckOptions options = {});

  // verify_password under the concurrency limit. Without a stored value (unknown user) a dummy
  // hash is checked instead and the answer is a mismatch.
  core::PasswordCheck verify(const std::optional<std::string>& stored, std::string_view password);
  // hash_password under the concurrency limit.
  std::string hash(std::string_view password);

  // Throttling by key (user and client address for the login, the address for the system
  // password): true while the key is locked out.
  bool locked(const std::string& key);
  void record_failure(const std::string& key);
  void record_success(const std::string& key);

 private:
  class Slot;
  struct Failures {
    std::size_t count = 0;
    std::chrono::steady_clock::time_point last;
    std::optional<std::chrono::steady_clock::time_point> locked_until;
  };

  PasswordCheckOptions options_;
  std::mutex slots_mutex_;
  std::condition_variable slots_free_;
  std::size_t busy_ = 0;
  std::once_flag dummy_once_;
  std::string dummy_hash_;
  std::mutex failures_mutex_;
  std::map<std::string, Failures> failures_;
};

}  // namespace tavrix::server::accounts
