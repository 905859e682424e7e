// The `audit_log` table: who logged in or out, and who wrote which value. Rows are appended by
// the login routes (LOGIN, LOGOUT) and by the control path (CONTROL); the two log routes read
// them back. It sits this low so that every writer, the control path included, can reach it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "database/pool.h"

namespace tavrix::database {

inline constexpr const char* kAuditLogin = "LOGIN";
inline constexpr const char* kAuditLogout = "LOGOUT";
inline constexpr const char* kAuditControl = "CONTROL";

// Keys of "details" that the log routes read back.
//   LOGIN / LOGOUT: "mode" (text), "isDesktop" (bool), "clientId" (text)
//   CONTROL: "tag_type" (text), "tag_id" (text), "prev_value", "new_value" (any JSON value),
//            "feedback" (bool)
struct AuditRow {
  std::string user_id;
  std::string action;              // kAuditLogin, kAuditLogout or kAuditControl
  std::optional<std::string> target;  // e.g. the tag id of a control write
  nlohmann::json details = nlohmann::json::object();
  // "YYYY-MM-DD HH:MM:SS" UTC; the column's default (the database's current time) when absent.
  std::optional<std::string> timestamp;
};

// Appends one row; the error carries SQLite's text. The caller decides whether a failed
// audit row stops the operation (the control path logs it and goes on).
Status append_audit_row(const Pool& pool, const AuditRow& row);

// One stored row as read back. Unreadable columns count as absent: id 0, texts "".
struct AuditEntry {
  std::int64_t id = 0;
  std::string timestamp;
  std::string user_id;
  std::string action;
  nlohmann::json details = nlohmann::json::object();  // {} when NULL, not JSON or not an object
};

// The newest `limit` rows whose action is one of `actions`, newest timestamp first.
Result<std::vector<AuditEntry>> read_audit_rows(const Pool& pool, const std::vector<std::string>& actions,
                                                std::size_t limit);

}  // namespace tavrix::database
