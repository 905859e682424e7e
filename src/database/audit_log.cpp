/*
 * Writes audit rows to the audit_log table and reads them back by action. The details travel as
 * JSON text: dumped on append, parsed again on read. Values are bound as parameters and never
 * pasted into the SQL. A database error is handed to the caller, while an unreadable column only
 * leaves its field at the default.
 */
#include "database/audit_log.h"

#include "core/json/reader.h"

namespace tavrix::database {

Status append_audit_row(const Pool& pool, const AuditRow& row) {
  const Value target = row.target ? Value{*row.target} : Value{nullptr};
  const std::string details = row.details.dump();
  // Without a timestamp the column is left out of the statement, since binding NULL would not
  // bring in the column's default.
  Result<std::int64_t> done =
      row.timestamp
          ? pool.execute("INSERT INTO audit_log (timestamp, user_id, action, target, details) VALUES (?, ?, ?, ?, ?)",
                         {*row.timestamp, row.user_id, row.action, target, details})
          : pool.execute("INSERT INTO audit_log (user_id, action, target, details) VALUES (?, ?, ?, ?)",
                         {row.user_id, row.action, target, details});
  if (!done) return Error{done.error()};
  return {};
}

namespace {

std::string text_or_empty(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

// Text that parse_limited refuses also gives an empty object, so one bad row does not fail the
// whole read.
nlohmann::json details_object(const Value& v) {
  const auto* text = std::get_if<std::string>(&v);
  if (text == nullptr) return nlohmann::json::object();
  auto parsed = core::json::parse_limited(*text);
  if (!parsed || !parsed->is_object()) return nlohmann::json::object();
  return std::move(*parsed);
}

}  // namespace

Result<std::vector<AuditEntry>> read_audit_rows(const Pool& pool, const std::vector<std::string>& actions,
                                                std::size_t limit) {
  std::vector<AuditEntry> entries;
  if (actions.empty()) return entries;
  // One placeholder per action: two actions give "?,?" and three parameters, the limit being last
  // to match its place in the statement.
  std::string marks;
  std::vector<Value> params;
  for (const auto& action : actions) {
    marks += marks.empty() ? "?" : ",?";
    params.emplace_back(action);
  }
  params.emplace_back(static_cast<std::int64_t>(limit));
  auto rows = pool.query("SELECT id, timestamp, user_id, action, details FROM audit_log WHERE action IN (" + marks +
                             ") ORDER BY timestamp DESC LIMIT ?",
                         params);
  if (!rows) return Error{rows.error()};
  entries.reserve(rows->size());
  for (const auto& row : *rows) {
    AuditEntry e;
    if (const auto* id = std::get_if<std::int64_t>(&row[0])) e.id = *id;
    e.timestamp = text_or_empty(row[1]);
    e.user_id = text_or_empty(row[2]);
    e.action = text_or_empty(row[3]);
    e.details = details_object(row[4]);
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace tavrix::database
