/*
 * Checks and changes the system password, for callers in the server and over two routes. A check
 * fetches the reference value from the project's configs table or the installation settings, lets
 * PasswordChecks compare it, and writes a hash back when a legacy value matched. Both routes go
 * through the same steps: read the body, test the lock of the peer address, check the password,
 * then record or clear failures. They share one failure count per address, so wrong tries on
 * either route lock both.
 */
#include "server/accounts/system_password.h"

#include "core/install_settings.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "database/config_store.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/accounts/password_checks.h"
#include "server/log_target.h"

namespace tavrix::server::accounts {

namespace {

// The key is spelled out here while the read binds database::kSystemPasswordKey; the two must stay
// equal, or a stored password is not found again. The conflict clause needs a unique constraint on
// configs.key.
constexpr const char* kStoreSql =
    "INSERT INTO configs (key, value) VALUES ('system_password', ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

Result<std::string> installation_default() {
  auto settings = core::ensure_install_credentials();
  if (!settings) return Error{settings.error()};
  if (!settings->default_system_password_hash) return make_error(kNoSystemPasswordText);
  return *settings->default_system_password_hash;
}

// A JSON body whose members are texts; a member that is missing or not a string is "".
struct TextBody {
  // Set when the body could not be used; callers must return it before they call text(), as value
  // is then still null.
  std::optional<http::Response> refusal;
  nlohmann::json value;
  std::string text(const char* key) const {
    if (!value.is_object()) return {};
    auto found = value.find(key);
    return found != value.end() && found->is_string() ? found->get<std::string>() : std::string();
  }
};

TextBody read_text_body(const http::Request& request) {
  TextBody out;
  if (!http::is_json_content_type(request.header("content-type"))) {
    out.refusal = http::refusal_response(http::unsupported_content_type());
    return out;
  }
  auto parsed = core::json::parse_limited(request.body);
  if (!parsed) {
    out.refusal = http::refusal_response({http::kStatusBadRequest, http::with_reason(http::kInvalidJsonText, parsed.error())});
    return out;
  }
  out.value = std::move(*parsed);
  return out;
}

}  // namespace

Result<std::string> current_system_password(const database::Pool& pool) {
  auto rows = pool.query("SELECT value FROM configs WHERE key = ?", {std::string(database::kSystemPasswordKey)});
  if (!rows) {
    core::logger(kServerLogTarget)->error("{} system password not read, the default applies: {}", http::kApiLogPrefix,
                                          rows.error());
  } else if (!rows->empty()) {
    // The query selects one column, so the first cell of the first row is the value.
    const auto& v = rows->front().front();
    if (const auto* text = std::get_if<std::string>(&v)) return *text;
    // A value that is not text (a number written by hand) is compared as its text form.
    if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  }
  // Reached when the query failed, when there is no row, and when the value is neither text nor an
  // integer, such as NULL.
  return installation_default();
}

Result<bool> check_system_password(const database::Pool& pool, PasswordChecks& checks, std::string_view candidate) {
  auto current = current_system_password(pool);
  if (!current) return Error{current.error()};
  const auto check = checks.verify(*current, candidate);
  // The candidate has just matched, so it is the plain password and can be hashed for the row. A
  // failed write is only logged: the match still counts and the next check tries the rehash again.
  if (check == core::PasswordCheck::kMatchLegacy) {
    if (auto st = store_system_password(pool, checks, candidate); !st) {
      core::logger(kServerLogTarget)->error("{} system password not rehashed: {}", http::kApiLogPrefix, st.error());
    }
  }
  // Both an ordinary and a legacy match give true; an Error means there was no value to compare
  // with.
  return check != core::PasswordCheck::kMismatch;
}

Status store_system_password(const database::Pool& pool, PasswordChecks& checks, std::string_view password) {
  auto done = pool.execute(kStoreSql, {checks.hash(password)});
  if (!done) return Error{done.error()};
  return {};
}

// Each handler holds its own shared_ptr, which keeps the accounts alive as long as the router
// keeps the handler.
void register_system_password_routes(http::Router& router, std::shared_ptr<Accounts> accounts) {
  router.post("/api/auth/verify-system-password", [accounts](http::Request& r) {
    const TextBody body = read_text_body(r);
    if (body.refusal) return *body.refusal;
    const std::string& key = r.peer_address;
    // Tested before the comparison, so a locked address learns nothing, even with the right
    // password.
    if (accounts->checks.system_password.locked(key)) return http::status_error(kSystemPasswordLockedText);
    // The lambda limits the pool guard to the check; it is released before the failure count and
    // the reply.
    Result<bool> valid = [&] {
      auto guard = accounts->pool.read_pool();
      return check_system_password(guard.pool(), accounts->checks, body.text("password"));
    }();
    // A check that could not be made neither adds a failure nor clears earlier ones.
    if (!valid) return http::status_error(valid.error());
    if (*valid) {
      accounts->checks.system_password.clear(key);
    } else {
      (void)accounts->checks.system_password.record_failure(key);
    }
    // A wrong password is a normal answer here, with valid false, while the change route below
    // replies with an error.
    return http::status_success({{"valid", *valid}});
  }, http::Lane::kHashing);
  router.put("/api/auth/system-password", [accounts](http::Request& r) {
    const TextBody body = read_text_body(r);
    if (body.refusal) return *body.refusal;
    const std::string& key = r.peer_address;
    if (accounts->checks.system_password.locked(key)) return http::status_error(kSystemPasswordLockedText);
    // One guard spans the check and the store, so the new password goes to the same pool the old
    // one was checked against.
    auto guard = accounts->pool.read_pool();
    auto valid = check_system_password(guard.pool(), accounts->checks, body.text("oldPassword"));
    if (!valid) return http::status_error(valid.error());
    if (!*valid) {
      (void)accounts->checks.system_password.record_failure(key);
      return http::status_error(kSystemPasswordMismatchText);
    }
    // Cleared as soon as the old password matches, so a store that fails afterwards does not leave
    // the address nearer to its lock.
    accounts->checks.system_password.clear(key);
    if (auto st = store_system_password(guard.pool(), accounts->checks, body.text("newPassword")); !st) {
      return http::status_error(st.error());
    }
    return http::status_success();
  }, http::Lane::kHashing);
}

}  // namespace tavrix::server::accounts
