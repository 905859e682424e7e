#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/accounts/login_routes.h"
#include "server/accounts/user_store.h"

namespace tavrix::server::accounts {

namespace {

using database::records::UserPayload;

http::Response reply(const Status& done) {
  return done ? http::status_success() : http::status_error(done.error());
}

http::Response denied() {
  return http::Response::json({{"status", "error"}, {"message", kPermissionDeniedText}}, 403);
}

bool sets_password(const UserPayload& p) { return p.password && !p.password->empty(); }

bool renames(const UserPayload& p, const std::string& username) {
  return p.user_id && !p.user_id->empty() && *p.user_id != username;
}

// Who may change `username` as `payload` asks. A new password needs the current password of the
// one who asks: the account's own, or the administrator's who changes another account, so a
// session left open cannot take an account over. Through the web server a user who is not an
// administrator changes only their own password; the loopback API (the desktop window, whose
// account screens only the administrator opens) keeps its other changes open.
std::optional<http::Response> refuse_change(Accounts& accounts, const http::Request& request,
                                            const std::string& username, const UserPayload& payload) {
  const bool network = request.server_type != http::ServerType::kLoopback;
  const bool password = sets_password(payload);
  if (!password && !network) return std::nullopt;
  Result<std::optional<StoredUser>> caller = std::optional<StoredUser>{};
  {
    auto guard = accounts.pool.read_pool();
    caller = find_user(guard.pool(), request.user);
  }
  if (!caller) return http::status_error(caller.error());
  const bool caller_admin = *caller && permissions_of((*caller)->role).admin;
  const bool own = *caller && (*caller)->username == username;
  if (network && !caller_admin && (!own || payload.permissions || renames(payload, username))) return denied();
  if (!password) return std::nullopt;
  if (!own && !caller_admin) return denied();
  if (auto refused = password_refusal(*payload.password)) return http::status_error(*refused);
  if (!payload.current_password || payload.current_password->empty())
    return http::status_error(kCurrentPasswordRequiredText);
  // Guessing the current password through an open session costs the account its lock too.
  if (accounts.checks.accounts.locked((*caller)->username)) return http::status_error(kAccountLockedText);
  if (accounts.checks.verify((*caller)->password_hash, *payload.current_password) == core::PasswordCheck::kMismatch) {
    (void)accounts.checks.accounts.record_failure((*caller)->username);
    return http::status_error(kCurrentPasswordWrongText);
  }
  return std::nullopt;
}

}  // namespace

void register_user_routes(http::Router& router, std::shared_ptr<Accounts> accounts) {
  router.get("/api/users", [accounts](http::Request&) {
    nlohmann::json users;
    {
      auto guard = accounts->pool.read_pool();
      users = list_users(guard.pool());
    }
    // The administrator sees which accounts their failed logins have locked.
    const auto locked = accounts->checks.accounts.locked_keys();
    for (auto& user : users) user["locked"] = locked.count(user.value("userId", "")) > 0;
    return http::status_success({{"users", std::move(users)}});
  });
  router.post("/api/users", [accounts](http::Request& r) {
    auto payload = http::decode_body<UserPayload>(r.header("content-type"), r.body);
    if (!payload) return http::refusal(payload);
    auto guard = accounts->pool.read_pool();
    return reply(create_user(guard.pool(), accounts->checks, *payload.value));
  }, http::Lane::kHashing);
  router.put("/api/users/{username}", [accounts](http::Request& r) {
    auto payload = http::decode_body<UserPayload>(r.header("content-type"), r.body);
    if (!payload) return http::refusal(payload);
    const std::string& username = r.param("username");
    if (auto refused = refuse_change(*accounts, r, username, *payload.value)) return std::move(*refused);
    Status done = [&] {
      auto guard = accounts->pool.read_pool();
      return update_user(guard.pool(), accounts->checks, username, *payload.value);
    }();
    // Sessions carry the permissions of their login; a changed account logs in again.
    if (done) accounts->sessions.close_user(username);
    return reply(done);
  }, http::Lane::kHashing);
  router.post("/api/users/{username}/unlock", [accounts](http::Request& r) {
    accounts->checks.accounts.clear(r.param("username"));
    return http::status_success();
  });
  router.del("/api/users/{username}", [accounts](http::Request& r) {
    const std::string& username = r.param("username");
    Status done = [&] {
      auto guard = accounts->pool.read_pool();
      return delete_user(guard.pool(), username);
    }();
    if (done) accounts->sessions.close_user(username);
    return reply(done);
  });
}

}  // namespace tavrix::server::accounts
