/*
 * Turns SQL text and bound values into SQLite calls, and the results back into values or error
 * messages. Connection::open configures a new handle, prepare lends statements out of a small
 * cache, and execute, query and query_value each run the same cycle on such a statement: prepare,
 * bind, step, reset. The cache owns the statements, so callers only borrow them. An error text is
 * copied from the handle right after the failing call, because later calls on that handle replace
 * it.
 */
#include "database/connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "database/tag_values.h"

namespace tavrix::database {

namespace {

// sqlite3_open_v2 leaves a null handle when it cannot allocate one, so a null handle has this one
// meaning.
std::string error_text(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Applied in this order to every new connection; the extension is already attached by then
// (auto-extension runs inside sqlite3_open_v2).
constexpr const char* kConnectionSettings[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = NORMAL",
    "PRAGMA temp_store = MEMORY",
    "PRAGMA mmap_size = 268435456",
    "PRAGMA busy_timeout = 5000",
};

// Rows of `tags` that come or go move the rowids a writer of values may remember.
void on_row_change(void*, int operation, const char* database, const char* table, sqlite3_int64) {
  if (operation == SQLITE_UPDATE) return;  // the value writers' own statements: the hot path
  // The hook fires for tables of attached and temporary schemas too; the check on "main" keeps a
  // `tags` table elsewhere from counting.
  if (std::strcmp(table, "tags") == 0 && std::strcmp(database, "main") == 0) tag_rows_changed();
}

}  // namespace

void configure_sqlite() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Nothing here reads SQLite's memory statistics, and keeping them takes a process-wide mutex
    // on every allocation (this SQLite is built without lookaside, so statements allocate a lot).
    // Refused once SQLite has started; the statistics then stay on and nothing else changes.
    (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  });
}

std::optional<std::string> text_of(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::nullopt;
}

// ---- Statement ----

Status Statement::bind(int index, const Value& value) {
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::nullptr_t>(value)) {
    rc = sqlite3_bind_null(stmt_, index);
  } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
    rc = sqlite3_bind_int64(stmt_, index, *i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    rc = sqlite3_bind_double(stmt_, index, *d);
  } else {
    const std::string& s = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may go away before the statement
    // is stepped. The explicit length keeps text with an embedded NUL whole.
    rc = sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (rc != SQLITE_OK) return make_error(error_text(db_));
  return {};
}

Status Statement::bind_all(const std::vector<Value>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // values[0] goes to parameter 1, values[1] to parameter 2. One value too many is a range error
    // from SQLite; one too few leaves the last parameter NULL, since prepare hands out cleared
    // bindings.
    if (auto st = bind(static_cast<int>(i) + 1, values[i]); !st) return st;
  }
  return {};
}

Result<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return make_error(error_text(db_));
}

Result<std::int64_t> Statement::run() {
  for (;;) {
    auto more = step();
    if (!more) return Error{more.error()};
    if (!*more) break;
  }
  // SQLite keeps the count of the latest INSERT, UPDATE or DELETE. After a statement of another
  // kind, such as a SELECT, this is still the count of an earlier write.
  return static_cast<std::int64_t>(sqlite3_changes64(db_));
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset leaves bindings in place, so without this call a reused statement would carry
  // over the last caller's values.
  sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

std::string Statement::column_name(int col) const {
  const char* name = sqlite3_column_name(stmt_, col);
  return name != nullptr ? name : "";
}

bool Statement::is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

int Statement::column_type(int col) const { return sqlite3_column_type(stmt_, col); }

std::optional<std::string> Statement::text(int col) const {
  // NULL is tested before the text is read: reading may convert the value, and SQLite leaves the
  // column's type undefined after a conversion.
  if (is_null(col)) return std::nullopt;
  return std::string(text_view(col));
}

std::string_view Statement::text_view(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (p == nullptr) return {};
  // The length is asked for after the text, so it counts the bytes of the converted form: the
  // integer 42 gives "42" and 2.
  return std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::int64_t Statement::int64(int col) const { return sqlite3_column_int64(stmt_, col); }

double Statement::real(int col) const { return sqlite3_column_double(stmt_, col); }

Value Statement::value(int col) const {
  switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
      return int64(col);
    case SQLITE_FLOAT:
      return real(col);
    case SQLITE_NULL:
      return nullptr;
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col));
      // A blob shares the string alternative with text, so binding this value again stores text.
      // SQLite returns a null pointer for a blob of length zero.
      return p != nullptr ? std::string(p, n) : std::string();
    }
    default:
      return std::string(text_view(col));
  }
}

// ---- Connection ----

struct Connection::CacheEntry {
  std::string sql;
  sqlite3_stmt* stmt = nullptr;
  Statement statement;
  CacheEntry(std::string text, sqlite3* db, sqlite3_stmt* s) : sql(std::move(text)), stmt(s), statement(db, s) {}
  // The entry owns the statement and the Statement member only points at it. Entries sit behind
  // unique_ptr, so a lent Statement* stays valid while the vector shifts them.
  ~CacheEntry() { sqlite3_finalize(stmt); }
};

Result<std::unique_ptr<Connection>> Connection::open(const std::string& path) {
  configure_sqlite();
  sqlite3* db = nullptr;
  // NOMUTEX: a pooled connection is used by one thread at a time. No URI parsing, so a "?" or
  // "#" in a project path stays part of the file name.
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle that must be closed; its message lives in that
    // handle and is copied first.
    std::string message = error_text(db);
    sqlite3_close_v2(db);
    return make_error(message);
  }
  std::unique_ptr<Connection> conn(new Connection(db));
  // Several pools open the same file at start-up; the switch to WAL must wait for a writer
  // like every later statement does, not fail at once.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_update_hook(db, on_row_change, nullptr);
  for (const char* pragma : kConnectionSettings) {
    if (auto st = conn->exec(pragma); !st) return Error{st.error()};
  }
  return conn;
}

Connection::Connection(sqlite3* db) : db_(db) {}

Connection::~Connection() {
  // Statements are finalized first, because sqlite3_close_v2 puts off the real close while any of
  // them is alive.
  cache_.clear();
  sqlite3_close_v2(db_);
}

Result<Statement*> Connection::prepare(std::string_view sql) {
  auto it = std::find_if(cache_.begin(), cache_.end(), [&](const auto& e) { return e->sql == sql; });
  if (it != cache_.end()) {
    std::unique_ptr<CacheEntry> entry = std::move(*it);
    cache_.erase(it);
    // Callers using the same text share one statement. Preparing it again while its rows are still
    // being read restarts it for the first caller as well.
    entry->statement.reset();
    cache_.push_back(std::move(entry));
    return &cache_.back()->statement;
  }
  sqlite3_stmt* stmt = nullptr;
  // Only the first statement of the text is compiled, as no tail pointer is asked for; exec runs
  // several.
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                    nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return make_error(error_text(db_));
  }
  // Text holding only spaces or comments compiles without an error but yields no statement.
  if (stmt == nullptr) return make_error("empty statement");
  // The front entry is the least recently used. With 100 entries cached, a new text finalizes that
  // one, and a pointer still held to it dangles.
  if (cache_.size() >= kStatementCacheSize) cache_.erase(cache_.begin());
  cache_.push_back(std::make_unique<CacheEntry>(std::string(sql), db_, stmt));
  return &cache_.back()->statement;
}

Status Connection::exec(std::string_view sql) {
  // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
  const std::string text(sql);
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string error = message != nullptr ? message : error_text(db_);
    sqlite3_free(message);
    return make_error(error);
  }
  return {};
}

Result<std::int64_t> Connection::execute(std::string_view sql, const std::vector<Value>& params) {
  auto stmt = prepare(sql);
  if (!stmt) return Error{stmt.error()};
  Statement& s = **stmt;
  if (auto st = s.bind_all(params); !st) return Error{st.error()};
  auto changed = s.run();
  s.reset();
  return changed;
}

Result<std::vector<Row>> Connection::query(std::string_view sql, const std::vector<Value>& params) {
  auto stmt = prepare(sql);
  if (!stmt) return Error{stmt.error()};
  Statement& s = **stmt;
  if (auto st = s.bind_all(params); !st) return Error{st.error()};
  std::vector<Row> rows;
  const int columns = s.column_count();
  for (;;) {
    auto more = s.step();
    if (!more) {
      s.reset();
      return Error{more.error()};
    }
    if (!*more) break;
    Row row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) row.push_back(s.value(c));
    rows.push_back(std::move(row));
  }
  s.reset();
  return rows;
}

Result<std::optional<Value>> Connection::query_value(std::string_view sql, const std::vector<Value>& params) {
  auto stmt = prepare(sql);
  if (!stmt) return Error{stmt.error()};
  Statement& s = **stmt;
  if (auto st = s.bind_all(params); !st) return Error{st.error()};
  auto more = s.step();
  if (!more) {
    s.reset();
    return Error{more.error()};
  }
  std::optional<Value> value;
  // The two empty results differ: no row leaves the optional empty, while a NULL column gives an
  // optional holding nullptr. The value is copied before the reset, which ends a SELECT that may
  // have more rows.
  if (*more && s.column_count() > 0) value = s.value(0);
  s.reset();
  return value;
}

std::int64_t Connection::changes() const { return static_cast<std::int64_t>(sqlite3_changes64(db_)); }

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Connection::reset_statements() {
  // Walks the handle's own statement list, so statements outside the cache are reached too.
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s != nullptr; s = sqlite3_next_stmt(db_, s)) {
    if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
  }
}

}  // namespace tavrix::database
