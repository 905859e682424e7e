#include "server/accounts/session_store.h"

#include <algorithm>

#include "core/password_hash.h"
#include "core/text.h"

namespace tavrix::server::accounts {

SessionStore::SessionStore(SessionOptions options) : options_(std::move(options)) {}

void SessionStore::drop_expired_locked(std::chrono::steady_clock::time_point now) {
  std::erase_if(sessions_, [&](const auto& item) { return now - item.second.last_used >= options_.idle_expiry; });
}

std::string SessionStore::open(Session session) {
  std::string token = core::random_token(32);
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  drop_expired_locked(now);
  while (!sessions_.empty() && sessions_.size() >= options_.max_sessions) {
    auto oldest = std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
      return a.second.last_used < b.second.last_used;
    });
    sessions_.erase(oldest);
  }
  sessions_[token] = Entry{std::move(session), now};
  return token;
}

std::optional<Session> SessionStore::touch(const std::string& token) {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(token);
  if (found == sessions_.end()) return std::nullopt;
  if (now - found->second.last_used >= options_.idle_expiry) {
    sessions_.erase(found);
    return std::nullopt;
  }
  found->second.last_used = now;
  return found->second.session;
}

std::optional<Session> SessionStore::peek(const std::string& token) const {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(token);
  if (found == sessions_.end() || now - found->second.last_used >= options_.idle_expiry) return std::nullopt;
  return found->second.session;
}

std::optional<std::string> SessionStore::close(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(token);
  if (found == sessions_.end()) return std::nullopt;
  std::string user = std::move(found->second.session.user);
  sessions_.erase(found);
  return user;
}

void SessionStore::close_user(const std::string& user) {
  std::lock_guard lock(mutex_);
  std::erase_if(sessions_, [&](const auto& item) { return item.second.session.user == user; });
}

std::vector<std::pair<std::string, Session>> SessionStore::live() const {
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, Session>> out;
  for (const auto& [token, entry] : sessions_)
    if (now - entry.last_used < options_.idle_expiry) out.emplace_back(token, entry.session);
  return out;
}

void SessionStore::adopt(const std::string& token, Session session) {
  if (token.empty()) return;
  const auto now = options_.clock();
  std::lock_guard lock(mutex_);
  if (sessions_.size() >= options_.max_sessions) return;
  sessions_[token] = Entry{std::move(session), now};
}

std::size_t SessionStore::size() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

std::optional<std::string> bearer_token(std::optional<std::string_view> authorization) {
  if (!authorization) return std::nullopt;
  const std::string_view value = *authorization;
  constexpr std::string_view kScheme = "bearer ";
  if (value.size() <= kScheme.size() || !core::iequals(value.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  return std::string(value.substr(kScheme.size()));
}

}  // namespace tavrix::server::accounts
