#include "engines/historian/sqlite_history_store.h"

#include <algorithm>
#include <string_view>

#include "database/connection.h"
#include "database/sql_identifier.h"
#include "database/swappable_pool.h"
#include "engines/historian/history_rules.h"

namespace tavrix::engines::historian {
namespace {

using database::quote_identifier;

}  // namespace

std::string create_month_table_sql(const std::string& table) {
  return "CREATE TABLE IF NOT EXISTS " + quote_identifier(table) +
         " (time DATETIME NOT NULL, tag_id VARCHAR NOT NULL, value FLOAT, quality INTEGER DEFAULT 192, "
         "PRIMARY KEY (time, tag_id))";
}

std::string create_month_index_sql(const std::string& table) {
  return "CREATE INDEX IF NOT EXISTS " + quote_identifier("idx_" + table + "_id_time") + " ON " +
         quote_identifier(table) + "(tag_id, time)";
}

std::string insert_month_row_sql(const std::string& table) {
  return "INSERT INTO " + quote_identifier(table) +
         " (time, tag_id, value, quality) VALUES (?, ?, ?, ?) "
         "ON CONFLICT(time, tag_id) DO UPDATE SET value = excluded.value, quality = excluded.quality";
}

Status SqliteHistoryStore::write(const std::vector<HistorySample>& samples) {
  if (samples.empty()) return {};
  auto guard = pool_.read_pool();
  auto conn = guard->acquire();
  if (!conn) return make_error(conn.error());
  database::Connection& db = **conn;
  // Handing the connection back inside the transaction rolls it back: any early return below
  // leaves nothing of the batch.
  if (auto begun = db.exec("BEGIN IMMEDIATE"); !begun) return begun;

  // A batch spans one month, two across a month's end; each table is made sure of once per batch,
  // so the first batch of a new month creates its table and later ones find it.
  std::vector<std::string> tables;
  std::string current_table;
  std::string insert_sql;
  for (const auto& sample : samples) {
    std::string table = month_table_name(sample.time);
    if (table != current_table) {
      if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
        if (auto made = db.execute(create_month_table_sql(table)); !made) return make_error(made.error());
        if (auto made = db.execute(create_month_index_sql(table)); !made) return make_error(made.error());
        tables.push_back(table);
      }
      insert_sql = insert_month_row_sql(table);
      current_table = std::move(table);
    }
    // Both statements stay prepared in the connection's cache, keyed by their text.
    const std::int64_t quality = sample.quality;
    auto row = db.execute(insert_sql, {sample.time, sample.tag_id, sample.value, quality});
    if (!row) return make_error(row.error());
    auto current = db.execute(kUpsertTagCurrentSql, {sample.tag_id, sample.value, quality, sample.time});
    if (!current) return make_error(current.error());
  }
  if (auto committed = db.exec("COMMIT"); !committed) return committed;
  return {};
}

}  // namespace tavrix::engines::historian
