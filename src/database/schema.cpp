/*
 * Brings a project database to the current schema each time it is opened. prepare_schema first
 * refuses a file with a newer stored version, then creates the missing tables, seeds the
 * administrator, adds columns that older files lack, records the version and renames an old
 * history table. Only the version refusal and a failure to get a connection or create the tables
 * reach the caller; later failures are logged and passed over. The steps can therefore be repeated
 * on a file that is already up to date.
 */
#include "database/schema.h"

#include "core/install_settings.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "database/init_database.h"

namespace tavrix::database {
namespace {

// The nine tables in their fixed order, one text so a failure stops at the failing statement.
constexpr const char* kSchemaBatch =
    "CREATE TABLE IF NOT EXISTS tag_current ("
    "tag_id VARCHAR PRIMARY KEY, "
    "value FLOAT, "
    "quality INTEGER DEFAULT 192, "
    "timestamp DATETIME DEFAULT CURRENT_TIMESTAMP);\n"
    "CREATE TABLE IF NOT EXISTS tags ("
    "id VARCHAR PRIMARY KEY, "
    "name VARCHAR NOT NULL, "
    "type VARCHAR NOT NULL, "
    "alias VARCHAR, "
    "mobile_expose BOOLEAN DEFAULT 0, "
    "address VARCHAR, "
    "unit VARCHAR, "
    "scale FLOAT DEFAULT 1.0, "
    "deadband FLOAT DEFAULT 0.0, "
    "description TEXT, "
    "value VARCHAR, "
    "comment TEXT, "
    "range_min VARCHAR, "
    "range_max VARCHAR, "
    "off_label VARCHAR, "
    "on_label VARCHAR, "
    "priority VARCHAR DEFAULT '16', "
    "ai_anomaly BOOLEAN DEFAULT 0, "
    "data_type VARCHAR DEFAULT 'Int16', "
    "comm_port VARCHAR, "
    "read_expr VARCHAR, "
    "write_expr VARCHAR, "
    "bems_category VARCHAR);\n"
    "CREATE TABLE IF NOT EXISTS users ("
    "username VARCHAR PRIMARY KEY, "
    "password_hash VARCHAR, "
    "role TEXT);\n"
    "CREATE TABLE IF NOT EXISTS audit_log ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "timestamp DATETIME DEFAULT CURRENT_TIMESTAMP, "
    "user_id VARCHAR, "
    "action VARCHAR NOT NULL, "
    "target VARCHAR, "
    "details TEXT);\n"
    "CREATE TABLE IF NOT EXISTS configs ("
    "key VARCHAR PRIMARY KEY, "
    "value TEXT);\n"
    "CREATE TABLE IF NOT EXISTS schedules ("
    "id VARCHAR PRIMARY KEY, "
    "data TEXT, "
    "enabled BOOLEAN DEFAULT 1);\n"
    "CREATE TABLE IF NOT EXISTS alarm_history ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "start_time DATETIME DEFAULT CURRENT_TIMESTAMP, "
    "end_time DATETIME, "
    "tag_id VARCHAR, "
    "message TEXT, "
    "priority VARCHAR DEFAULT 'Warning', "
    "status VARCHAR DEFAULT 'Active', "
    "ack BOOLEAN DEFAULT 0);\n"
    "CREATE TABLE IF NOT EXISTS docs_metadata ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "title TEXT, "
    "content TEXT, "
    "source TEXT, "
    "created_at DATETIME DEFAULT CURRENT_TIMESTAMP);\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS vec_docs USING vec0("
    "id INTEGER PRIMARY KEY, "
    "embedding float[768]);\n";

// SQLite has no IF NOT EXISTS for ADD COLUMN, so on a table that already has the column the
// statement fails, and run_ignoring_error absorbs that. A new column must be added here as well as
// in kSchemaBatch, because CREATE TABLE IF NOT EXISTS leaves an existing table's columns alone.
constexpr const char* kVersionOneColumns[] = {
    "ALTER TABLE tags ADD COLUMN data_type VARCHAR DEFAULT 'Int16'",
    "ALTER TABLE tags ADD COLUMN comm_port VARCHAR",
    "ALTER TABLE tags ADD COLUMN read_expr VARCHAR",
    "ALTER TABLE tags ADD COLUMN write_expr VARCHAR",
    "ALTER TABLE tags ADD COLUMN bems_category VARCHAR",
};
constexpr const char* kPriorityColumn = "ALTER TABLE tags ADD COLUMN priority VARCHAR DEFAULT '16'";


// Statements whose failure the migration tolerates (a column that already exists, ...).
void run_ignoring_error(const Pool& pool, const char* sql, const std::vector<Value>& params = {}) {
  auto done = pool.execute(sql, params);
  if (!done) log()->debug("Ignored failure of \"{}\": {}", sql, done.error());
}

// Yields 0 when the version cannot be read, which includes a new file that has no configs table
// yet; COALESCE does the same for a NULL value.
int read_version(const Pool& pool) {
  auto rows = pool.query("SELECT COALESCE(value, '0') FROM configs WHERE key = 'db_schema_version'");
  if (!rows || rows->empty() || rows->front().empty()) return 0;
  const Value& v = rows->front().front();
  if (const auto* text = std::get_if<std::string>(&v)) return schema_version_from_text(*text);
  // An integer cell goes through its text form so that both storage types meet the same range
  // check: 3000000000 does not fit 32 bits and counts as 0.
  if (const auto* number = std::get_if<std::int64_t>(&v)) return schema_version_from_text(std::to_string(*number));
  return 0;
}

// Runs at every open, so a database whose administrator row was deleted gets it back at the next
// one. Failures here do not stop the open.
void seed_admin(const Pool& pool) {
  auto existing = pool.query("SELECT 1 FROM users WHERE username = ?", {std::string(kAdminUser)});
  if (!existing) {
    log()->debug("Administrator seed skipped: {}", existing.error());
    return;
  }
  // Leaving before the settings are touched keeps an existing account's password and role as they
  // are.
  if (!existing->empty()) return;
  // The initial password is an installation setting; the first start generates it.
  auto settings = core::ensure_install_credentials();
  if (!settings || !settings->initial_admin_password_hash) {
    log()->error("Administrator seed skipped: {}", settings ? "no initial password" : settings.error());
    return;
  }
  // OR IGNORE covers a row that appeared after the check above.
  run_ignoring_error(pool, "INSERT OR IGNORE INTO users (username, password_hash, role) VALUES (?, ?, ?)",
                     {std::string(kAdminUser), *settings->initial_admin_password_hash, std::string(kAdminRole)});
}

}  // namespace

int schema_version_from_text(const std::optional<std::string>& text) {
  if (!text) return 0;
  return core::parse_i32(*text).value_or(0);
}

Status prepare_schema(const Pool& pool) {
  // Never lower a version: a file written by a newer program is left exactly as it is.
  if (const int stored = read_version(pool); stored > kSchemaVersion) {
    return make_error("the database " + pool.path() + " has schema version " + std::to_string(stored) +
                      kNewerSchemaText + std::to_string(kSchemaVersion) +
                      "; it was not opened");
  }

  {
    // The inner block ends this handle's lifetime before the pool-level calls below, so none of
    // them runs while it is still held.
    auto conn = pool.acquire();
    if (!conn) return Error{conn.error()};
    if (auto st = (*conn)->exec(kSchemaBatch); !st) return st;
  }

  // Needs the tags table, so it must follow the batch. A tag without an alias loses its mobile
  // exposure at every open.
  run_ignoring_error(pool, "UPDATE tags SET mobile_expose = 0 WHERE alias IS NULL OR alias = ''");
  seed_admin(pool);

  // Read after the batch, when configs exists. A new file still has no version row and gives 0, so
  // it passes through both migrations, where the ALTERs fail harmlessly on columns the batch just
  // created.
  const int version = read_version(pool);
  if (version <= 0) {
    for (const char* sql : kVersionOneColumns) run_ignoring_error(pool, sql);
    log()->info(kMigrationV1Line);
  }
  // Not an else branch: version 0 takes both steps, version 1 only this one, and version 2
  // neither.
  if (version < 2) {
    run_ignoring_error(pool, kPriorityColumn);
    log()->info(kMigrationV2Line);
  }
  // Also repairs a file that claims version 2 but lacks the column.
  run_ignoring_error(pool, kPriorityColumn);
  run_ignoring_error(pool,
                     "INSERT INTO configs (key, value) VALUES ('db_schema_version', ?) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     {std::to_string(kSchemaVersion)});

  // Independent of the stored version, so an old history table is found even in a file already
  // marked as version 2. A failed check still counts as success, since the schema is ready by now.
  auto legacy = pool.query("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='tag_history'");
  if (!legacy) {
    log()->debug("Legacy history check failed: {}", legacy.error());
    return {};
  }
  // The emptiness tests must come before front(), and the type test before std::get, which throws
  // when the variant holds another type.
  const bool has_legacy = !legacy->empty() && !legacy->front().empty() &&
                          std::holds_alternative<std::int64_t>(legacy->front().front()) &&
                          std::get<std::int64_t>(legacy->front().front()) > 0;
  if (has_legacy) {
    log()->info(kLegacyHistoryLine);
    run_ignoring_error(pool, "ALTER TABLE tag_history RENAME TO tag_history_legacy");
  }
  return {};
}

}  // namespace tavrix::database
