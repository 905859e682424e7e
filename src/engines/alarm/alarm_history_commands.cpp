/*
 * Stores and reads the alarm_history table and offers these operations as commands. The writing
 * functions share execute, which runs one fixed statement with bound parameters;
 * get_alarm_history_logs walks its rows itself on an acquired connection. The command handlers
 * pass their arguments on and turn the result into JSON or an error. Rows are matched by the
 * status text 'Active', so a row inserted with another status is not found by clearing or by
 * acknowledging a tag.
 */
#include "engines/alarm/alarm_history_commands.h"

#include <sqlite3.h>

#include "database/swappable_pool.h"
#include "ipc/registry.h"

namespace tavrix::engines::alarm {

namespace {

using json = nlohmann::json;

// SQLite stamps the local time itself. end_time is not named here; update_alarm_clear_time fills
// it in later.
constexpr const char* kInsertSql =
    "INSERT INTO alarm_history (start_time, tag_id, message, priority, status) "
    "VALUES (datetime('now', 'localtime'), ?, ?, ?, ?)";
// Closes all open rows of the tag, not just the newest. Rows already cleared keep their first end
// time.
constexpr const char* kClearSql =
    "UPDATE alarm_history SET end_time = datetime('now', 'localtime'), status = 'Cleared' "
    "WHERE tag_id = ? AND status = 'Active'";
constexpr const char* kAckSql = "UPDATE alarm_history SET ack = 1 WHERE id = ?";
// ?1 is one parameter used twice, so a single value is bound. The subquery lets a caller give the
// tag's name where the row holds its id.
constexpr const char* kAckTagSql =
    "UPDATE alarm_history SET ack = 1 WHERE status = 'Active' AND ack = 0 "
    "AND (tag_id = ?1 OR tag_id IN (SELECT id FROM tags WHERE name = ?1))";
// Covers cleared rows as well as active ones.
constexpr const char* kAckAllSql = "UPDATE alarm_history SET ack = 1 WHERE ack = 0";
// The column order is a contract with the indexes 0 to 7 in get_alarm_history_logs; change both
// together. Limit 50 with offset 100 gives the 101st to 150th newest rows.
constexpr const char* kPageSql =
    "SELECT id, start_time, end_time, tag_id, message, priority, status, ack FROM alarm_history "
    "ORDER BY id DESC LIMIT ? OFFSET ?";

// The guard is held until the statement is done. The number of changed rows is ignored, so an
// update that matches no row is still a success.
Status execute(const database::SwappableDbPool& pool, const char* sql, const std::vector<database::Value>& params) {
  auto guard = pool.read_pool();
  if (!guard.pool().valid()) return make_error("no database is open");
  auto changed = guard.pool().execute(sql, params);
  if (!changed) return make_error(changed.error());
  return {};
}

// A column that is not stored as text reads as an empty text, so one odd row never fails a page.
std::string text_or_empty(const database::Statement& st, int col) {
  // A NULL end_time takes this path too, which is how an open row gets its empty end_time.
  return st.column_type(col) == SQLITE_TEXT ? std::string(st.text_view(col)) : std::string();
}

// Commands without a result answer JSON null on success; an error keeps its text.
Result<json> null_reply(const Status& status) {
  if (!status) return make_error(status.error());
  return json(nullptr);
}

}  // namespace

json to_json(const AlarmHistoryEntry& e) {
  return json{{"id", e.id},         {"start_time", e.start_time}, {"end_time", e.end_time},
              {"tag_id", e.tag_id}, {"message", e.message},       {"priority", e.priority},
              {"status", e.status}, {"ack", e.ack}};
}

Status insert_alarm_history_log(const database::SwappableDbPool& pool, const std::string& tag_id,
                                const std::string& message, const std::string& priority, const std::string& status) {
  return execute(pool, kInsertSql, {tag_id, message, priority, status});
}

Status update_alarm_clear_time(const database::SwappableDbPool& pool, const std::string& tag_id) {
  return execute(pool, kClearSql, {tag_id});
}

Status ack_alarm(const database::SwappableDbPool& pool, std::int64_t id) { return execute(pool, kAckSql, {id}); }

Status ack_open_alarms_of_tag(const database::SwappableDbPool& pool, const std::string& tag_id) {
  return execute(pool, kAckTagSql, {tag_id});
}

Status ack_all_alarms(const database::SwappableDbPool& pool) { return execute(pool, kAckAllSql, {}); }

Result<std::vector<AlarmHistoryEntry>> get_alarm_history_logs(const database::SwappableDbPool& pool,
                                                              std::uint32_t limit, std::uint32_t offset) {
  // Declared before the connection, so the connection is given back before the guard is released.
  auto guard = pool.read_pool();
  if (!guard.pool().valid()) return make_error("no database is open");
  auto conn = guard.pool().acquire();
  if (!conn) return make_error(conn.error());
  std::vector<AlarmHistoryEntry> entries;
  // Widening from 32 unsigned bits keeps both numbers non-negative; SQLite would read a negative
  // LIMIT as no limit.
  auto walked = (*conn)->for_each_row(
      kPageSql, {static_cast<std::int64_t>(limit), static_cast<std::int64_t>(offset)},
      [&](const database::Statement& st) {
        AlarmHistoryEntry e;
        e.id = st.column_type(0) == SQLITE_INTEGER ? st.int64(0) : 0;
        e.start_time = text_or_empty(st, 1);
        e.end_time = text_or_empty(st, 2);
        e.tag_id = text_or_empty(st, 3);
        e.message = text_or_empty(st, 4);
        e.priority = text_or_empty(st, 5);
        e.status = text_or_empty(st, 6);
        // Any non-zero integer counts as acknowledged; NULL or another type does not.
        e.ack = st.column_type(7) == SQLITE_INTEGER && st.int64(7) != 0;
        entries.push_back(std::move(e));
      });
  // An error partway discards the rows read so far, so a caller never takes a partial page for a
  // whole one.
  if (!walked) return make_error(walked.error());
  return entries;
}

// The handlers keep a reference to the pool, so it must outlive the registry's use of them.
void register_alarm_commands(ipc::Registry& registry, database::SwappableDbPool& pool) {
  using ipc::ArgType;
  using ipc::required;
  registry.add_async("insert_alarm_history_log",
                     {required("tagId", ArgType::kText), required("message", ArgType::kText),
                      required("priority", ArgType::kText), required("status", ArgType::kText)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) {
                       return null_reply(insert_alarm_history_log(pool, args.text("tagId"), args.text("message"),
                                                                  args.text("priority"), args.text("status")));
                     });
  registry.add_async("update_alarm_clear_time", {required("tagId", ArgType::kText)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) {
                       return null_reply(update_alarm_clear_time(pool, args.text("tagId")));
                     });
  registry.add_async("ack_alarm", {required("id", ArgType::kI64)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) {
                       return null_reply(ack_alarm(pool, args.signed_int("id")));
                     });
  registry.add_async("ack_all_alarms", {}, [&pool](const ipc::Args&, const ipc::CallContext&) {
    return null_reply(ack_all_alarms(pool));
  });
  registry.add_async("get_alarm_history_logs",
                     {required("limit", ArgType::kU32), required("offset", ArgType::kU32)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       auto page = get_alarm_history_logs(pool, static_cast<std::uint32_t>(args.unsigned_int("limit")),
                                                          static_cast<std::uint32_t>(args.unsigned_int("offset")));
                       if (!page) return make_error(page.error());
                       // Starts as an array so that a page without rows is answered as [] and not
                       // as null.
                       json out = json::array();
                       for (const auto& entry : *page) out.push_back(to_json(entry));
                       return out;
                     });
}

}  // namespace tavrix::engines::alarm
