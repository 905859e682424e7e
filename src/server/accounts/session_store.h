// Server-side sessions: a login gets a random token (256 bits, base64url); every authenticated
// request and the heartbeat move its idle deadline; logout or the idle time ends it. Sessions
// live in memory only, so a restart ends them all (the front end logs in again).
//
// A page that goes away (closed or reloaded, the browser cannot tell which) releases its session:
// it ends after a short grace unless the same token is used again, which a reloaded page does at
// once. The store remembers why the last few hundred sessions ended, so a refusal can say so.
//
// Thread-safe; one store is shared by the three servers.
#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/accounts/route_permissions.h"

namespace tavrix::server::accounts {

struct SessionOptions {
  std::chrono::minutes idle_expiry{30};
  // How long a released session waits for its page to come back.
  std::chrono::seconds release_grace{60};
  // How many ended tokens keep their reason.
  std::size_t remembered_ends = 256;
  // Enough for every operator station; past it the least recently used session ends first,
  // so a client that logs in in a loop cannot grow memory.
  std::size_t max_sessions = 1024;
  std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
};

struct Session {
  std::string user;
  Permissions permissions;  // as at the login; changing an account ends its sessions
  std::string project;      // the database the login checked; another project ends the session
};

// Why a session ended, as far as the store saw it.
enum class SessionEnd {
  kLoggedOut,       // logout, or its page went away and did not come back
  kIdle,            // the idle time ran out
  kAccountChanged,  // the account was changed, renamed or deleted
  kProjectSwitched, // the server opened another project
  kRenewed,         // the token was handed in for a new one
  kDisplaced,       // the store was full and this was the least recently used
};

class SessionStore {
 public:
  explicit SessionStore(SessionOptions options = {});

  std::string open(Session session);
  // The session, its idle deadline moved (and a release undone); nullopt for an unknown, expired
  // or released-and-gone token.
  std::optional<Session> touch(const std::string& token);
  // The same without moving the deadline: a feed that only listens keeps no session alive.
  std::optional<Session> peek(const std::string& token) const;
  // Ends the session; the user it belonged to, nullopt when there was none.
  std::optional<std::string> close(const std::string& token, SessionEnd why = SessionEnd::kLoggedOut);
  // The session's page went away: it ends after the grace unless touched; the user, as close().
  std::optional<std::string> release(const std::string& token);
  // Ends every session of a user (deleted or renamed account).
  void close_user(const std::string& user);
  // Why the token's session ended, when it is one of the remembered ends.
  std::optional<SessionEnd> ended(const std::string& token) const;
  std::size_t size() const;

  // The live sessions with their tokens (the hand-over across an in-application restart).
  std::vector<std::pair<std::string, Session>> live() const;
  // Takes over a session of the process before the restart under its own token.
  void adopt(const std::string& token, Session session);

 private:
  struct Entry {
    Session session;
    std::chrono::steady_clock::time_point last_used;
    std::optional<std::chrono::steady_clock::time_point> released_until;
  };
  using Clock = std::chrono::steady_clock;
  // Why an entry is over at `now`, nullopt while it lives.
  std::optional<SessionEnd> over(const Entry& entry, Clock::time_point now) const;
  void drop_expired_locked(Clock::time_point now);
  // The token's entry while it lives; one that is over is dropped (its end remembered).
  Entry* live_locked(const std::string& token, Clock::time_point now);
  void remember_locked(const std::string& token, SessionEnd why);

  SessionOptions options_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> sessions_;
  std::deque<std::pair<std::string, SessionEnd>> ends_;
};

// The token of "Authorization: Bearer <token>" (scheme in any case), nullopt when absent.
std::optional<std::string> bearer_token(std::optional<std::string_view> authorization);

}  // namespace tavrix::server::accounts
