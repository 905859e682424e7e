/*
 * Decides for each routed request whether it may go on and under which user name, and registers
 * the account routes around one shared Accounts. The guard looks up the access the matched route
 * needs, runs the login check on the login route, then branches by server: loopback only names the
 * client, mobile refuses by kind of route, and web asks for a live session with the right
 * permission. An empty result lets the request pass; a response is the refusal. Sessions are tied
 * to the project that was open at login, which is tested both on admission and later through
 * still_admitted.
 */
#include "server/accounts/accounts.h"

#include "server/accounts/session_handover.h"

#include "core/db_path.h"
#include "core/logging.h"
#include "http/status_reply.h"
#include "server/accounts/login_routes.h"
#include "server/accounts/route_permissions.h"
#include "server/log_target.h"
#include "server/tag_feed.h"

namespace tavrix::server::accounts {

namespace {

http::Response refuse(int status, const char* message) {
  http::Response r = http::Response::json({{"status", "error"}, {"message", message}}, status);
  if (status == 401) r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

// "token" of the query string; browsers cannot set headers on a WebSocket handshake.
std::optional<std::string> query_token(std::string_view raw_query) {
  std::size_t start = 0;
  // Pairs are cut at '&'. For "a=1&token=x%20y" the first pair is passed over and the second gives
  // "x y". The last pair sets start past the end, which stops the loop.
  while (start <= raw_query.size()) {
    std::size_t end = raw_query.find('&', start);
    if (end == std::string_view::npos) end = raw_query.size();
    const std::string_view pair = raw_query.substr(start, end - start);
    if (pair.starts_with("token=")) {
      // The first "token=" decides: if it does not decode, later ones are not tried.
      if (auto decoded = http::percent_decode_utf8(pair.substr(6))) return *decoded;
      return std::nullopt;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The live session a request shows, of the open project; a session of another project ends.
std::optional<Session> shown_session(Accounts& accounts, const std::string& token) {
  auto session = accounts.sessions.touch(token);
  if (!session) return std::nullopt;
  // Accounts belong to a project: a session does not follow a project switch.
  if (session->project != core::db_path_get().value_or("")) {
    // Closing with this reason, rather than just refusing, lets session_refusal tell the client
    // why it must log in again.
    accounts.sessions.close(token, SessionEnd::kProjectSwitched);
    return std::nullopt;
  }
  return session;
}

// The loopback API refuses nothing: it names who asks, by the session shown if any.
void name_loopback_client(Accounts& accounts, http::Request& request) {
  if (auto token = bearer_token(request.header("authorization"))) {
    if (auto session = shown_session(accounts, *token)) {
      request.user = session->user;
      request.admin_session = session->permissions.admin;
      return;
    }
  }
  // Reached also when a token was sent but has no live session. The header sets the name only;
  // admin_session is set from a session alone.
  if (auto user = request.header(kUserIdHeader); user && !user->empty()) {
    request.user = std::string(*user);
  } else {
    request.user = kLoopbackClientUser;
  }
}

}  // namespace

const char* session_end_code(SessionEnd why) {
  switch (why) {
    case SessionEnd::kLoggedOut: return "SESSION_LOGGED_OUT";
    case SessionEnd::kIdle: return "SESSION_EXPIRED";
    case SessionEnd::kAccountChanged: return "SESSION_ACCOUNT_CHANGED";
    case SessionEnd::kProjectSwitched: return "SESSION_PROJECT_SWITCHED";
    case SessionEnd::kRenewed: return "SESSION_RENEWED";
    case SessionEnd::kDisplaced: return "SESSION_DISPLACED";
  }
  // The switch has no default, so compilers can warn when a new SessionEnd lacks a case; this line
  // covers values outside the enum.
  return kUnknownSessionCode;
}

http::Response session_refusal(const SessionStore& sessions, const std::optional<std::string>& token) {
  const char* code = kNoSessionCode;
  if (token) {
    const auto why = sessions.ended(*token);
    code = why ? session_end_code(*why) : kUnknownSessionCode;
  }
  http::Response r = http::Response::json({{"status", "error"}, {"message", kLoginRequiredText}, {"error_code", code}}, 401);
  r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

std::optional<http::Response> admit_request(const std::shared_ptr<Accounts>& shared, http::RouteMatch& match,
                                            http::Request& request) {
  Accounts& accounts = *shared;
  const auto access = required_access(match.method, match.pattern);
  // Runs before the switch, so the login check applies on all three servers, loopback included. A
  // doubtful attempt is not refused but moved to another lane, which is why `match` is not const.
  if (match.pattern == kLoginPath) {
    bool doubtful = false;
    if (auto refused = admit_login(accounts, request, doubtful)) return refused;
    if (doubtful) match.lane = http::Lane::kHashingDoubtful;
  }
  switch (request.server_type) {
    case http::ServerType::kLoopback:
      name_loopback_client(accounts, request);
      return std::nullopt;
    case http::ServerType::kMobile:
      // Mobile clients have no account, so own-account routes are closed to them like
      // administration. A route without a permission entry is refused too.
      if (!access || *access == Access::kAdmin || *access == Access::kOwnAccount) return refuse(403, kNotOnMobileText);
      if (*access == Access::kLoopback) return refuse(403, kNotOnThisServerText);
      request.user = kMobileClientUserPrefix + request.peer_address;
      return std::nullopt;
    case http::ServerType::kWeb:
      break;
  }
  // A new route that was not given an entry stays shut on the web server and is logged, instead of
  // being open by oversight. The loopback server has returned above and still serves it.
  if (!access) {
    core::logger(kServerLogTarget)->error("{} {} {} has no permission entry; refused", http::kApiLogPrefix,
                                          http::method_name(match.method), match.pattern);
    return refuse(403, kPermissionDeniedText);
  }
  if (*access == Access::kLoopback) return refuse(403, kNotOnThisServerText);
  // Public routes return before the token is read, so request.user is not set here even when a
  // valid token was sent.
  if (*access == Access::kPublic) return std::nullopt;
  auto token = bearer_token(request.header("authorization"));
  // Only the tag feed may put its token in the query string, and the Authorization header wins
  // when both are there.
  if (!token && match.pattern == kTagFeedPath) token = query_token(request.raw_query);
  if (!token) return session_refusal(accounts.sessions, std::nullopt);
  auto session = shown_session(accounts, *token);
  // The reason is looked up after shown_session, which may itself have just closed the session.
  if (!session) return session_refusal(accounts.sessions, token);
  if (!grants(session->permissions, *access)) return refuse(403, kPermissionDeniedText);
  request.user = session->user;
  // A feed outlives its handshake and ends with the session: logout, idle time, a project switch.
  request.still_admitted = [weak = std::weak_ptr<Accounts>(shared), token = *token, project = session->project] {
    // The weak pointer keeps a long-lived feed from holding Accounts alive; once Accounts is gone
    // the feed is no longer admitted.
    auto accounts = weak.lock();
    if (!accounts || !accounts->sessions.peek(token)) return false;
    if (project == core::db_path_get().value_or("")) return true;
    accounts->sessions.close(token, SessionEnd::kProjectSwitched);
    return false;
  };
  request.admin_session = session->permissions.admin;
  return std::nullopt;
}

std::shared_ptr<Accounts> register_account_routes(http::Router& router, database::SwappableDbPool& pool,
                                                  AccountsOptions options) {
  auto accounts = std::make_shared<Accounts>(pool, std::move(options));
  // Sessions are taken over before the guard is installed, so the first guarded request already
  // finds them.
  if (accounts->options.session_handover_file)
    adopt_sessions_after_restart(accounts->sessions, *accounts->options.session_handover_file);
  register_login_routes(router, accounts);
  register_user_routes(router, accounts);
  register_system_password_routes(router, accounts);
  register_log_routes(router, pool);
  register_plugin_routes(router, accounts->options.plugin_catalogue);
  register_bems_routes(router, pool, accounts->options.clock);
  // The guard's copy of the shared pointer keeps Accounts alive as long as the router holds the
  // guard. The pool is held by reference and must outlive both.
  router.set_guard([accounts](http::RouteMatch& match, http::Request& request) {
    return admit_request(accounts, match, request);
  });
  return accounts;
}

}  // namespace tavrix::server::accounts
