#include "server/accounts/login_routes.h"

#include <filesystem>

#include "core/db_path.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "core/text.h"
#include "database/audit_log.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/accounts/user_store.h"
#include "server/log_target.h"

namespace tavrix::server::accounts {

namespace {

std::optional<std::string> text_member(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// "mode", "isDesktop" and "clientId" of the body, as far as they have the right types.
nlohmann::json access_details(const nlohmann::json& body) {
  nlohmann::json details = nlohmann::json::object();
  if (!body.is_object()) return details;
  if (auto mode = text_member(body, "mode")) details["mode"] = *mode;
  if (auto client = text_member(body, "clientId")) details["clientId"] = *client;
  if (auto desktop = body.find("isDesktop"); desktop != body.end() && desktop->is_boolean()) {
    details["isDesktop"] = desktop->get<bool>();
  }
  return details;
}

nlohmann::json lenient_body(const std::string& text) {
  auto parsed = core::json::parse_limited(text);
  return parsed ? std::move(*parsed) : nlohmann::json();
}

void audit(const database::Pool& pool, const std::string& user, const char* action, nlohmann::json details) {
  auto done = database::append_audit_row(pool, {user, action, std::nullopt, std::move(details), std::nullopt});
  if (!done) core::logger(kServerLogTarget)->error("{} {} row for {} not written: {}", http::kApiLogPrefix, action, user, done.error());
}

http::Response login_error(int status, const char* message) {
  return http::Response::json({{"status", "error"}, {"message", message}}, status);
}

http::Response account_locked() { return login_error(403, kAccountLockedText); }

http::Response address_locked(std::chrono::steady_clock::duration left) {
  const auto seconds = std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(left).count());
  http::Response r = http::Response::json(
      {{"status", "error"}, {"message", kTooManyFailuresText}, {"retryAfterMinutes", (seconds + 59) / 60}}, 429);
  r.headers.emplace_back("Retry-After", std::to_string(seconds));
  return r;
}

// The machine's own clients share the loopback address: only their accounts are locked.
bool counts_by_address(const http::Request& request) { return request.server_type != http::ServerType::kLoopback; }

// The open project's name: the folder its database lies in (<data>/<project>/scada.db).
std::string project_name_of(const std::string& database) {
  const std::string name = std::filesystem::path(database).parent_path().filename().string();
  return name.empty() ? kLoginProjectName : name;
}

http::Response login(Accounts& accounts, http::Request& request) {
  // Read as JSON whatever the Content-Type says: older clients send text/plain.
  const nlohmann::json body = lenient_body(request.body);
  if (!body.is_object()) return login_error(400, kMissingCredentialsText);
  auto user_id = text_member(body, "userId");
  if (!user_id) user_id = text_member(body, "user_id");
  const auto password = text_member(body, "password");
  const auto token = text_member(body, "token");
  const bool has_password = password && !password->empty();
  const bool has_token = token && !token->empty();
  if (!user_id || user_id->empty() || (!has_password && !has_token)) return login_error(400, kMissingCredentialsText);

  Result<std::optional<StoredUser>> found = std::optional<StoredUser>{};
  std::string project;
  // No account holds a control character, so such a name is looked up as nobody's.
  if (!core::has_control_character(*user_id)) {
    auto guard = accounts.pool.read_pool();
    found = find_user(guard.pool(), *user_id);
    project = core::db_path_get().value_or("");
  }
  if (!found) {
    core::logger(kServerLogTarget)->error("{} login lookup failed: {}", http::kApiLogPrefix, found.error());
    return http::status_error(found.error());
  }
  const std::optional<StoredUser>& user = *found;
  // A locked account is refused before its password costs a hash, the right one too; so is a
  // login that waited while its address failed its way to a lock.
  if (user && accounts.checks.accounts.locked(user->username)) return account_locked();
  if (counts_by_address(request)) {
    if (auto left = accounts.checks.addresses.locked_for(request.peer_address)) return address_locked(*left);
  }

  bool accepted = false;
  if (has_password) {
    // An unknown user is checked against a dummy hash, so the time taken does not tell.
    const std::optional<std::string> stored = user ? user->password_hash : std::nullopt;
    const auto ticket = std::static_pointer_cast<LoginTicket>(request.admission);  // set by admit_login
    const auto check = accounts.checks.verify(stored, *password, ticket && ticket->doubtful);
    accepted = user && check != core::PasswordCheck::kMismatch;
    if (accepted && check == core::PasswordCheck::kMatchLegacy) {
      auto guard = accounts.pool.read_pool();
      rehash_legacy_password(guard.pool(), accounts.checks, user->username, *stored, *password);
    }
  } else if (user) {
    // The front end logs in again after a restart with the session it still holds.
    // Only a session of the open project: the same name in another project is another account.
    if (auto session = accounts.sessions.touch(*token);
        session && session->user == user->username && session->project == project) {
      accounts.sessions.close(*token, SessionEnd::kRenewed);
      accepted = true;
    }
  }
  if (!accepted) {
    if (counts_by_address(request)) (void)accounts.checks.addresses.record_failure(request.peer_address);
    if (user && accounts.checks.accounts.record_failure(user->username)) {
      core::logger(kServerLogTarget)->warn("{} account {} locked after repeated failed logins", http::kApiLogPrefix,
                                           user->username);
      return account_locked();
    }
    return login_error(401, kInvalidCredentialsText);
  }
  accounts.checks.accounts.clear(user->username);
  if (counts_by_address(request)) accounts.checks.addresses.clear(request.peer_address);

  const Permissions permissions = permissions_of(user->role);
  const std::string session_token = accounts.sessions.open(Session{user->username, permissions, project});
  {
    auto guard = accounts.pool.read_pool();
    audit(guard.pool(), user->username, database::kAuditLogin, access_details(body));
  }
  return http::Response::json({{"status", "success"},
                               {"message", kLoggedInText},
                               {"token", session_token},
                               // The front end refuses a write the session may not make before it asks the
                               // operator anything; the server checks every write all the same.
                               {"user",
                                {{"username", user->username},
                                 {"role", permissions.admin ? kAdminRoleText : kUserRoleText},
                                 {"permissions",
                                  {{"monitoring", permissions.monitoring}, {"control", permissions.control}, {"admin", permissions.admin}}}}},
                               {"project_name", project_name_of(project)}});
}

http::Response logout(Accounts& accounts, http::Request& request) {
  const nlohmann::json body = lenient_body(request.body);
  std::optional<std::string> user;
  // A page that goes away cannot tell a close from a reload: its session waits a moment for the
  // reloaded page before it ends.
  const bool unloading = body.is_object() && body.contains("unloading") && body["unloading"].is_boolean() &&
                         body["unloading"].get<bool>();
  if (auto token = bearer_token(request.header("authorization")))
    user = unloading ? accounts.sessions.release(*token) : accounts.sessions.close(*token);
  // The desktop window on the loopback API names its user itself.
  if (!user && request.server_type == http::ServerType::kLoopback) {
    if (!request.user.empty()) {
      user = request.user;
    } else if (body.is_object()) {
      user = text_member(body, "userId");
    }
  }
  if (user && !user->empty()) {
    auto guard = accounts.pool.read_pool();
    audit(guard.pool(), *user, database::kAuditLogout, access_details(body));
  }
  return http::status_success();
}

http::Response heartbeat(Accounts& accounts, http::Request& request) {
  // On the web server the guard has already checked and refreshed the session.
  if (request.server_type != http::ServerType::kWeb) {
    if (auto token = bearer_token(request.header("authorization")); token && !accounts.sessions.touch(*token)) {
      return session_refusal(accounts.sessions, token);
    }
  }
  return http::status_success();
}

}  // namespace

std::optional<http::Response> admit_login(Accounts& accounts, http::Request& request, bool& doubtful) {
  doubtful = false;
  if (!counts_by_address(request)) return std::nullopt;
  LoginAdmission admission = accounts.checks.admit_login(request.peer_address);
  if (admission.refused) return address_locked(admission.locked_for);
  doubtful = admission.ticket->doubtful;
  request.admission = std::move(admission.ticket);
  return std::nullopt;
}

void register_login_routes(http::Router& router, std::shared_ptr<Accounts> accounts) {
  // The login hashes; its lane keeps a flood of them from taking the workers the reads need.
  router.post(kLoginPath, [accounts](http::Request& r) { return login(*accounts, r); }, http::Lane::kHashing);
  router.post("/api/logout", [accounts](http::Request& r) { return logout(*accounts, r); });
  router.post("/api/heartbeat/session", [accounts](http::Request& r) { return heartbeat(*accounts, r); });
}

}  // namespace tavrix::server::accounts
