// GET /api/access-logs and /api/control-logs: the 500 newest rows of `audit_log` of each kind.
#include "core/logging.h"
#include "database/audit_log.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/log_target.h"

namespace tavrix::server::accounts {

namespace {

constexpr std::size_t kLogLimit = 500;  // fixed: clients cannot raise it

// A missing key or a value of another type gives "", so the client gets a string in every case.
// find on JSON that is not an object returns end(), so an entry without details is handled the
// same way.
std::string text_detail(const nlohmann::json& details, const char* key) {
  auto found = details.find(key);
  return found != details.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only a JSON true counts; 1 or "true" gives false.
bool bool_detail(const nlohmann::json& details, const char* key) {
  auto found = details.find(key);
  return found != details.end() && found->is_boolean() && found->get<bool>();
}

// Passes the value on with its own JSON type, since a control may have written a number, a text or
// a boolean; a missing key becomes null.
nlohmann::json any_detail(const nlohmann::json& details, const char* key) {
  auto found = details.find(key);
  return found != details.end() ? *found : nlohmann::json();
}

// Id, time, user and action come from the entry itself, the rest from its details, so older or
// partial details still give a complete object.
nlohmann::json access_entry(const database::AuditEntry& e) {
  return {{"id", e.id},
          {"timestamp", e.timestamp},
          {"user_id", e.user_id},
          {"action", e.action},
          {"mode", text_detail(e.details, "mode")},
          {"isDesktop", bool_detail(e.details, "isDesktop")},
          {"clientId", text_detail(e.details, "clientId")}};
}

nlohmann::json control_entry(const database::AuditEntry& e) {
  return {{"id", e.id},
          {"timestamp", e.timestamp},
          {"user_id", e.user_id},
          {"tag_type", text_detail(e.details, "tag_type")},
          {"tag_id", text_detail(e.details, "tag_id")},
          {"prev_value", any_detail(e.details, "prev_value")},
          {"new_value", any_detail(e.details, "new_value")},
          {"feedback", bool_detail(e.details, "feedback")}};
}

// Both routes share this path and differ only in the actions they select and in `shape`, which
// turns one entry into its JSON. The entries keep the order in which read_audit_rows returns them.
template <class Shape>
http::Response list_logs(database::SwappableDbPool& pool, const std::vector<std::string>& actions, Shape shape) {
  // The guard is a named variable so that it is held while the rows are read.
  auto guard = pool.read_pool();
  auto rows = database::read_audit_rows(guard.pool(), actions, kLogLimit);
  nlohmann::json logs = nlohmann::json::array();
  if (!rows) {
    // The list stays empty, as for a project without history; the failure goes to the log.
    core::logger(kServerLogTarget)->error("{} audit log not read: {}", http::kApiLogPrefix, rows.error());
  } else {
    for (const auto& entry : *rows) logs.push_back(shape(entry));
  }
  return http::status_success({{"logs", std::move(logs)}});
}

}  // namespace

// The handlers keep a reference to the pool, which must therefore outlive the router's use of
// them.
void register_log_routes(http::Router& router, database::SwappableDbPool& pool) {
  router.get("/api/access-logs", [&pool](http::Request&) {
    return list_logs(pool, {database::kAuditLogin, database::kAuditLogout}, access_entry);
  });
  router.get("/api/control-logs", [&pool](http::Request&) {
    return list_logs(pool, {database::kAuditControl}, control_entry);
  });
}

}  // namespace tavrix::server::accounts
