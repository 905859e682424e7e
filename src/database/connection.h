// One SQLite connection with its prepared-statement cache, and the statement wrapper every
// subsystem uses. Parameters are always bound, never spliced into SQL text.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavrix::database {

// Process-wide SQLite settings, applied once before SQLite starts (the first open or the
// extension registration, whichever comes first).
void configure_sqlite();

// A bound parameter or a read column value.
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A column's text; nullopt for NULL and for numbers.
std::optional<std::string> text_of(const Value& value);

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are 1-based, as in SQLite.
  Status bind(int index, const Value& value);
  Status bind_all(const std::vector<Value>& values);  // from index 1
  // true while a row is available; an error carries SQLite's message.
  Result<bool> step();
  // Runs to completion; the number of rows changed.
  Result<std::int64_t> run();
  void reset();  // reset and clear bindings, ready for reuse

  int column_count() const;
  std::string column_name(int col) const;
  bool is_null(int col) const;
  int column_type(int col) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
  std::optional<std::string> text(int col) const;  // nullopt for NULL
  std::string_view text_view(int col) const;       // empty for NULL; valid until the next step
  std::int64_t int64(int col) const;
  double real(int col) const;
  Value value(int col) const;

  sqlite3_stmt* raw() const { return stmt_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

using Row = std::vector<Value>;

class Connection {
 public:
  static constexpr std::size_t kStatementCacheSize = 100;

  // Opens read-write-create and applies the connection settings (WAL, synchronous NORMAL,
  // temp_store MEMORY, mmap 256 MiB, busy_timeout 5000).
  static Result<std::unique_ptr<Connection>> open(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A cached prepared statement, reset and with cleared bindings. Valid until the connection is
  // handed back or 100 other statements push it out of the cache; do not keep it longer.
  Result<Statement*> prepare(std::string_view sql);
  // Runs one or more statements without parameters (sqlite3_exec).
  Status exec(std::string_view sql);
  // Convenience: prepare, bind, run to completion.
  Result<std::int64_t> execute(std::string_view sql, const std::vector<Value>& params = {});
  Result<std::vector<Row>> query(std::string_view sql, const std::vector<Value>& params = {});
  // The first column of the first row, nullopt when there is no row.
  Result<std::optional<Value>> query_value(std::string_view sql, const std::vector<Value>& params = {});
  // Prepares, binds and steps through every row, calling on_row(const Statement&) on each (its
  // texts are valid until the next row). A failed step ends the walk with SQLite's message; the
  // rows already seen were handed over. The statement is reset either way.
  template <class OnRow>
  Status for_each_row(std::string_view sql, const std::vector<Value>& params, OnRow&& on_row);

  std::int64_t changes() const;
  bool in_transaction() const;
  // Resets every statement of this connection still in the middle of its rows. An unfinished
  // SELECT keeps its read transaction open after it was left; a later write on the connection
  // could then only fail at once ("database is locked": SQLite calls no busy handler for a
  // transaction that already reads, and a snapshot older than another writer's commit can never
  // become a writer).
  void reset_statements();
  sqlite3* raw() const { return db_; }

 private:
  explicit Connection(sqlite3* db);
  struct CacheEntry;
  sqlite3* db_;
  std::vector<std::unique_ptr<CacheEntry>> cache_;  // most recently used last
  friend class ConnectionTestAccess;
};

template <class OnRow>
Status Connection::for_each_row(std::string_view sql, const std::vector<Value>& params, OnRow&& on_row) {
  auto stmt = prepare(sql);
  if (!stmt) return Error{stmt.error()};
  Statement& s = **stmt;
  Status outcome = s.bind_all(params);
  while (outcome) {
    auto more = s.step();
    if (!more) {
      outcome = Error{more.error()};
      break;
    }
    if (!*more) break;
    on_row(static_cast<const Statement&>(s));
  }
  s.reset();
  return outcome;
}

}  // namespace tavrix::database
