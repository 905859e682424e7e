// Accounts on the HTTP API: login, logout and the session heartbeat, users, the system
// password, the access and control logs, the plug-in catalogue and the energy summary, and the
// router's guard that checks sessions and permissions against the one route table.
//
//   web server (1):  every route but the public ones needs "Authorization: Bearer <session>"
//                    (the tag feed takes "?token="); 401 without a live session, 403 when the
//                    account lacks the route's permission.
//   mobile (2):      the mobile token is checked by the server; administration routes answer 403;
//                    Request::user is "mobile@" and the client's address.
//   loopback (0):    the engines' bus and the desktop window; Request::user is the session's user
//                    when a live session is shown, else "X-User-Id", else "loopback".
// Routes of the loopback API alone (the engines' value intake) answer 403 on the other two.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "http/router.h"
#include "server/accounts/password_checks.h"
#include "server/accounts/session_store.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::server::accounts {

inline constexpr const char* kLoginRequiredText = "Login required";
inline constexpr const char* kPermissionDeniedText = "Permission denied";
inline constexpr const char* kNotOnMobileText = "Not available on the mobile server";
inline constexpr const char* kNotOnThisServerText = "Only the local engines and the desktop window may call this";
inline constexpr const char* kUserIdHeader = "x-user-id";
// Who the control log names when a loopback client does not say (curl on the machine).
inline constexpr const char* kLoopbackClientUser = "loopback";
// The mobile server's clients have no account; they are named by their address.
inline constexpr const char* kMobileClientUserPrefix = "mobile@";

// "error_code" of a 401: no token at all, a token the server never knew (or forgot: a restart),
// or why its session ended.
inline constexpr const char* kNoSessionCode = "LOGIN_REQUIRED";
inline constexpr const char* kUnknownSessionCode = "SESSION_UNKNOWN";
const char* session_end_code(SessionEnd why);
// The 401 for a request whose token is absent (nullopt) or names no live session.
http::Response session_refusal(const SessionStore& sessions, const std::optional<std::string>& token);

struct AccountsOptions {
  SessionOptions sessions;
  PasswordCheckOptions password_checks;
  // The energy summary's "current year" (local time).
  std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
  std::optional<std::filesystem::path> plugin_catalogue;  // default: plugin_catalogue_path()
  // The sessions a restarting process left here are taken over once (none: nothing is read).
  std::optional<std::filesystem::path> session_handover_file;
};

// What the account routes and the guard share; one per router, so the three servers share it.
struct Accounts {
  Accounts(database::SwappableDbPool& pool, AccountsOptions options)
      : pool(pool), sessions(options.sessions), checks(options.password_checks), options(std::move(options)) {}
  database::SwappableDbPool& pool;
  SessionStore sessions;
  PasswordChecks checks;
  AccountsOptions options;
};

// Registers the account routes and installs the guard on `router`.
std::shared_ptr<Accounts> register_account_routes(http::Router& router, database::SwappableDbPool& pool,
                                                  AccountsOptions options = {});

// The guard alone (register_account_routes installs it). A request it admits by a session carries
// Request::still_admitted, false once that session ends.
std::optional<http::Response> admit_request(const std::shared_ptr<Accounts>& accounts, http::RouteMatch& match,
                                            http::Request& request);

// The routes by group; register_account_routes calls them all.
void register_login_routes(http::Router& router, std::shared_ptr<Accounts> accounts);
void register_user_routes(http::Router& router, std::shared_ptr<Accounts> accounts);
void register_system_password_routes(http::Router& router, std::shared_ptr<Accounts> accounts);
void register_log_routes(http::Router& router, database::SwappableDbPool& pool);
void register_plugin_routes(http::Router& router, std::optional<std::filesystem::path> catalogue);
void register_bems_routes(http::Router& router, database::SwappableDbPool& pool,
                          std::function<std::chrono::system_clock::time_point()> clock);

}  // namespace tavrix::server::accounts
