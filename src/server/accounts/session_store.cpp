/*
 * Keeps the sessions in a map by token and the reasons of recent ends in a bounded queue, both
 * under one mutex. Nothing here runs on a timer: over() judges an entry against the clock, and an
 * entry that is over stays in the map until open(), touch(), release() or a closing call meets it.
 * The const readers judge by the same rule but remove nothing. Methods ending in _locked expect
 * the caller to hold the mutex, which is not recursive, so they must not call the public ones.
 */
#include "server/accounts/session_store.h"

#include <algorithm>

#include "core/password_hash.h"
#include "core/text.h"

namespace tavrix::server::accounts {

SessionStore::SessionStore(SessionOptions options) : options_(std::move(options)) {}

std::optional<SessionEnd> SessionStore::over(const Entry& entry, Clock::time_point now) const {
  // Tested before the idle time, so a session past both limits counts as logged out.
  if (entry.released_until && now >= *entry.released_until) return SessionEnd::kLoggedOut;
  if (now - entry.last_used >= options_.idle_expiry) return SessionEnd::kIdle;
  return std::nullopt;
}

void SessionStore::remember_locked(const std::string& token, SessionEnd why) {
  // Without this return a limit of 0 would keep the loop below true on an empty queue and pop from
  // it.
  if (options_.remembered_ends == 0) return;
  while (ends_.size() >= options_.remembered_ends) ends_.pop_front();
  ends_.emplace_back(token, why);
}

void SessionStore::drop_expired_locked(Clock::time_point now) {
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (auto why = over(it->second, now)) {
      remember_locked(it->first, *why);
      // erase() returns the next entry; advancing the erased iterator would be undefined.
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
}

std::string SessionStore::open(Session session) {
  std::string token = core::random_token(32);
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  // Expired entries go first, so a live session is displaced only when live ones alone fill the
  // store.
  drop_expired_locked(now);
  while (!sessions_.empty() && sessions_.size() >= options_.max_sessions) {
    auto oldest = std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
      return a.second.last_used < b.second.last_used;
    });
    remember_locked(oldest->first, SessionEnd::kDisplaced);
    sessions_.erase(oldest);
  }
  sessions_[token] = Entry{std::move(session), now, std::nullopt};
  return token;
}

SessionStore::Entry* SessionStore::live_locked(const std::string& token, Clock::time_point now) {
  auto found = sessions_.find(token);
  if (found == sessions_.end()) return nullptr;
  // The end is remembered before the erase, since the key passed on belongs to the entry being
  // erased.
  if (auto why = over(found->second, now)) {
    remember_locked(found->first, *why);
    sessions_.erase(found);
    return nullptr;
  }
  return &found->second;
}

std::optional<Session> SessionStore::touch(const std::string& token) {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  Entry* found = live_locked(token, now);
  if (found == nullptr) return std::nullopt;
  found->last_used = now;
  // A release at second 100 with a grace of 60 ends the session at 160; a touch at 130 cancels
  // that and leaves only the idle limit.
  found->released_until.reset();
  return found->session;
}

std::optional<Session> SessionStore::peek(const std::string& token) const {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(token);
  if (found == sessions_.end() || over(found->second, now)) return std::nullopt;
  return found->second.session;
}

std::optional<std::string> SessionStore::close(const std::string& token, SessionEnd why) {
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(token);
  if (found == sessions_.end()) return std::nullopt;
  // The name is moved out first because the erase below destroys the entry. Expiry is not tested
  // here, so an entry that ran out but was not yet dropped still gives its user and ends with the
  // caller's reason.
  std::string user = std::move(found->second.session.user);
  remember_locked(found->first, why);
  sessions_.erase(found);
  return user;
}

std::optional<std::string> SessionStore::release(const std::string& token) {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  Entry* found = live_locked(token, now);
  if (found == nullptr) return std::nullopt;
  // last_used stays as it was, so the idle limit can still end the session before the grace does.
  found->released_until = now + options_.release_grace;
  return found->session.user;
}

void SessionStore::close_user(const std::string& user) {
  std::lock_guard lock(mutex_);
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (it->second.session.user == user) {
      remember_locked(it->first, SessionEnd::kAccountChanged);
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<SessionEnd> SessionStore::ended(const std::string& token) const {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  // A token still in the map is answered from its entry: nullopt while it lives, or the reason it
  // has run out though nobody has dropped it yet.
  if (auto found = sessions_.find(token); found != sessions_.end()) return over(found->second, now);
  // Searched from the newest end, so the latest reason wins if a token was remembered twice.
  for (auto it = ends_.rbegin(); it != ends_.rend(); ++it)
    if (it->first == token) return it->second;
  return std::nullopt;
}

std::vector<std::pair<std::string, Session>> SessionStore::live() const {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, Session>> out;
  for (const auto& [token, entry] : sessions_)
    if (!over(entry, now)) out.emplace_back(token, entry.session);
  return out;
}

void SessionStore::adopt(const std::string& token, Session session) {
  if (token.empty()) return;
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  // Unlike open(), a full store turns the newcomer away and displaces nobody.
  if (sessions_.size() >= options_.max_sessions) return;
  // The idle time starts anew at the take-over, as the old process's last use is not handed on.
  sessions_[token] = Entry{std::move(session), now, std::nullopt};
}

std::size_t SessionStore::size() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

std::optional<std::string> bearer_token(std::optional<std::string_view> authorization) {
  if (!authorization) return std::nullopt;
  const std::string_view value = *authorization;
  constexpr std::string_view kScheme = "bearer ";
  // The scheme's 7 characters include the space, so "Bearer abc" gives "abc" while "Bearer " alone
  // is no token. The length is tested first to keep substr() in range.
  if (value.size() <= kScheme.size() || !core::iequals(value.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  return std::string(value.substr(kScheme.size()));
}

}  // namespace tavrix::server::accounts
