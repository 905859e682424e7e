#include "database/tag_values.h"

#include <sqlite3.h>

#include <atomic>

#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/connection.h"

namespace tavrix::database {

namespace {

std::atomic<std::uint64_t> g_tag_rows_generation{1};

// The statement by id, as every writer of the value column had it. The value test leaves a row
// that already holds the text untouched: the same table without a page write.
constexpr const char* kUpdateById = "UPDATE tags SET value = ?1 WHERE id = ?2 AND value IS NOT ?1";
// The same by remembered rowid; the id test makes a stale rowid change nothing instead of the
// wrong row.
constexpr const char* kUpdateByRowid = "UPDATE tags SET value = ?1 WHERE rowid = ?3 AND id = ?2 AND value IS NOT ?1";
// Tells "already holds the value" from "no longer there" after the rowid UPDATE changed nothing.
constexpr const char* kRowAt = "SELECT 1 FROM tags WHERE rowid = ?1 AND id = ?2";
constexpr const char* kRowids = "SELECT rowid, id FROM tags";

std::string error_text(sqlite3* db) { return sqlite3_errmsg(db); }

const std::string& id_of(const TagText& v) { return v.id; }
const std::string& id_of(const TagNumber& v) { return v.first; }

int bind_id(sqlite3_stmt* s, int index, const std::string& id) {
  // Bound where it is: the batch outlives every step, and the bindings are cleared before the
  // statement goes back to the connection's cache.
  return sqlite3_bind_text64(s, index, id.data(), id.size(), SQLITE_STATIC, SQLITE_UTF8);
}

class TextBinder {
 public:
  int operator()(sqlite3_stmt* s, const TagText& v) {
    return sqlite3_bind_text64(s, 1, v.text.data(), v.text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
};

class NumberBinder {
 public:
  explicit NumberBinder(NumberText form) : form_(form) {}
  // Called once per row, before the row's first statement; later statements of the row rebind
  // the same text.
  void start_row(const TagNumber& v) {
    if (form_ == NumberText::kShortest) text_ = core::shortest_decimal(v.second);
  }
  int operator()(sqlite3_stmt* s, const TagNumber& v) {
    if (form_ == NumberText::kSqliteReal) return sqlite3_bind_double(s, 1, v.second);
    return sqlite3_bind_text64(s, 1, text_.data(), text_.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

 private:
  NumberText form_;
  std::string text_;
};

template <class Binder, class V>
void start_row(Binder& binder, const V& v) {
  if constexpr (requires { binder.start_row(v); }) binder.start_row(v);
}

// Clears the bindings of the statements it was given on every way out: they point into the batch.
class Bindings {
 public:
  void add(sqlite3_stmt* s) { statements_.push_back(s); }
  ~Bindings() {
    for (sqlite3_stmt* s : statements_) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }

 private:
  std::vector<sqlite3_stmt*> statements_;
};

// One step of a statement that returns no rows; the number of rows it changed.
Result<std::int64_t> run_once(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3* db = sqlite3_db_handle(s);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::string message = error_text(db);
    sqlite3_reset(s);
    return make_error(std::move(message));
  }
  sqlite3_reset(s);
  return static_cast<std::int64_t>(sqlite3_changes64(db));
}

}  // namespace

std::uint64_t tag_rows_generation() { return g_tag_rows_generation.load(std::memory_order_acquire); }

void tag_rows_changed() { g_tag_rows_generation.fetch_add(1, std::memory_order_acq_rel); }

std::size_t TagRowids::size() const {
  std::lock_guard lock(mutex_);
  return rowids_.size();
}

// The rowids for the length of one batch, under the batch's transaction: no other writer can
// move a row while it runs.
class RowidBatch {
 public:
  RowidBatch(TagRowids& rowids, Connection& conn) : rowids_(rowids), lock_(rowids.mutex_) {
    const std::uint64_t generation = tag_rows_generation();
    const char* file = sqlite3_db_filename(conn.raw(), "main");
    const std::string path = file != nullptr ? file : "";
    if (rowids_.filled_ && rowids_.generation_ == generation && rowids_.path_ == path) return;
    rowids_.filled_ = false;
    rowids_.rowids_.clear();
    rowids_.by_place_.clear();
    auto walked = conn.for_each_row(kRowids, {}, [&](const Statement& s) {
      if (s.column_type(1) != SQLITE_TEXT) return;  // a NULL id is no key of any batch
      rowids_.rowids_.emplace(std::string(s.text_view(1)), s.int64(0));
    });
    if (!walked) {
      rowids_.rowids_.clear();
      return;
    }
    rowids_.filled_ = true;
    rowids_.generation_ = generation;
    rowids_.path_ = path;
  }

  // The rowid of `id`, the batch's element number `place`.
  std::optional<std::int64_t> find(std::size_t place, const std::string& id) {
    auto& by_place = rowids_.by_place_;
    if (place < by_place.size() && by_place[place].first == id) return by_place[place].second;
    auto it = rowids_.rowids_.find(id);
    const std::optional<std::int64_t> rowid =
        it == rowids_.rowids_.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
    if (place >= by_place.size()) by_place.resize(place + 1);
    by_place[place] = {id, rowid};
    return rowid;
  }
  // A row was found by its id that the rowids missed or had elsewhere: fill again next batch.
  void outdated() { rowids_.filled_ = false; }

 private:
  TagRowids& rowids_;
  std::lock_guard<std::mutex> lock_;
};

namespace {

template <class V, class Binder>
Status store_batch(Connection& conn, const std::vector<V>& values, const StoreRules& rules, Binder binder,
                   const std::vector<TagNumber>* mirrored) {
  if (values.empty()) return {};
  const bool all_or_nothing = rules.on_failure == BatchFailure::kStoresNothing;
  Status first_failure;
  auto note = [&](std::string message) {
    if (first_failure) first_failure = make_error(std::move(message));
  };
  auto give_up = [&](std::string message) -> Status {
    if (conn.in_transaction()) (void)conn.exec("ROLLBACK");
    return make_error(std::move(message));
  };
  auto mirror = [&] {
    if (rules.mirror != nullptr && mirrored != nullptr) rules.mirror->insert_many(*mirrored);
  };

  bool in_transaction = true;
  if (auto begun = conn.exec("BEGIN IMMEDIATE"); !begun) {
    if (all_or_nothing) return make_error(begun.error());
    note(begun.error());
    in_transaction = false;  // each statement then commits by itself
  }

  Bindings bindings;
  auto by_id = conn.prepare(kUpdateById);
  if (!by_id) {
    if (all_or_nothing) return give_up(by_id.error());
    note(by_id.error());
    mirror();
    if (in_transaction) (void)conn.exec("ROLLBACK");
    return first_failure;
  }
  sqlite3_stmt* update_by_id = (*by_id)->raw();
  bindings.add(update_by_id);

  // Rowids only inside a transaction: outside one another writer could move a row between the
  // refill and its use (the id test would still catch it, at the price of the slower statement).
  std::optional<RowidBatch> rowids;
  sqlite3_stmt* update_by_rowid = nullptr;
  sqlite3_stmt* row_at = nullptr;
  if (rules.rowids != nullptr && in_transaction) {
    auto by_rowid = conn.prepare(kUpdateByRowid);
    auto probe = conn.prepare(kRowAt);
    if (by_rowid && probe) {
      update_by_rowid = (*by_rowid)->raw();
      row_at = (*probe)->raw();
      bindings.add(update_by_rowid);
      bindings.add(row_at);
      rowids.emplace(*rules.rowids, conn);
    }
  }

  sqlite3* db = conn.raw();
  for (std::size_t place = 0; place < values.size(); ++place) {
    const V& v = values[place];
    const std::string& id = id_of(v);
    start_row(binder, v);
    // Whether the row is settled by its rowid: changed, or found holding the value already.
    bool settled = false;
    const std::optional<std::int64_t> rowid = rowids ? rowids->find(place, id) : std::nullopt;
    if (rowid) {
      int rc = binder(update_by_rowid, v);
      if (rc == SQLITE_OK) rc = bind_id(update_by_rowid, 2, id);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(update_by_rowid, 3, *rowid);
      Result<std::int64_t> changed = rc == SQLITE_OK ? run_once(update_by_rowid) : make_error(error_text(db));
      if (!changed) {
        if (all_or_nothing) return give_up(changed.error());
        note(changed.error());
        continue;
      }
      settled = *changed > 0;
      if (!settled) {
        rc = sqlite3_bind_int64(row_at, 1, *rowid);
        if (rc == SQLITE_OK) rc = bind_id(row_at, 2, id);
        settled = rc == SQLITE_OK && sqlite3_step(row_at) == SQLITE_ROW;
        sqlite3_reset(row_at);
      }
    }
    if (settled) continue;

    int rc = binder(update_by_id, v);
    if (rc == SQLITE_OK) rc = bind_id(update_by_id, 2, id);
    Result<std::int64_t> changed = rc == SQLITE_OK ? run_once(update_by_id) : make_error(error_text(db));
    if (!changed) {
      if (all_or_nothing) return give_up(changed.error());
      note(changed.error());
      continue;
    }
    if (rowids && *changed > 0) rowids->outdated();
  }

  if (!all_or_nothing) mirror();  // the cache may run ahead of a failed commit, never behind it
  if (in_transaction) {
    if (auto committed = conn.exec("COMMIT"); !committed) {
      if (all_or_nothing) return give_up(committed.error());
      note(committed.error());
      if (conn.in_transaction()) (void)conn.exec("ROLLBACK");
    }
  }
  if (all_or_nothing) mirror();
  return first_failure;
}

}  // namespace

Status store_tag_numbers(Connection& conn, const std::vector<TagNumber>& values, const StoreRules& rules) {
  return store_batch(conn, values, rules, NumberBinder(rules.number_text), &values);
}

Status store_tag_texts(Connection& conn, const std::vector<TagText>& values, const StoreRules& rules) {
  return store_batch(conn, values, rules, TextBinder(), nullptr);
}

Result<std::vector<TagNumber>> read_tag_numbers(Connection& conn, NumberRule number) {
  std::vector<TagNumber> out;
  auto walked = conn.for_each_row("SELECT id, value FROM tags", {}, [&](const Statement& s) {
    if (s.column_type(0) != SQLITE_TEXT || s.column_type(1) != SQLITE_TEXT) return;
    if (auto v = number(s.text_view(1))) out.emplace_back(std::string(s.text_view(0)), *v);
  });
  if (!walked) return Error{walked.error()};
  return out;
}

}  // namespace tavrix::database
