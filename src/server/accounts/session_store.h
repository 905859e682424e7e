// Server-side sessions: a login gets a random token (256 bits, base64url); every authenticated
// request and the heartbeat move its idle deadline; logout or the idle time ends it. Sessions
// live in memory only, so a restart ends them all (the front end logs in again).
//
// Thread-safe; one store is shared by the three servers.
#pragma once
#include <chrono>
#include <cstddef>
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

class SessionStore {
 public:
  explicit SessionStore(SessionOptions options = {});

  std::string open(Session session);
  // The session, its idle deadline moved; nullopt for an unknown or expired token.
  std::optional<Session> touch(const std::string& token);
  // The same without moving the deadline: a feed that only listens keeps no session alive.
  std::optional<Session> peek(const std::string& token) const;
  // Ends the session; the user it belonged to, nullopt when there was none.
  std::optional<std::string> close(const std::string& token);
  // Ends every session of a user (deleted or renamed account).
  void close_user(const std::string& user);
  std::size_t size() const;

  // The live sessions with their tokens (the hand-over across an in-application restart).
  std::vector<std::pair<std::string, Session>> live() const;
  // Takes over a session of the process before the restart under its own token.
  void adopt(const std::string& token, Session session);

 private:
  struct Entry {
    Session session;
    std::chrono::steady_clock::time_point last_used;
  };
  void drop_expired_locked(std::chrono::steady_clock::time_point now);

  SessionOptions options_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> sessions_;
};

// The token of "Authorization: Bearer <token>" (scheme in any case), nullopt when absent.
std::optional<std::string> bearer_token(std::optional<std::string_view> authorization);

}  // namespace tavrix::server::accounts
