// The history store in the project database: each sample into its month's table
// `tag_history_YYYY_MM` (created by the first write of that month) and into `tag_current`, one
// transaction per batch.
#pragma once
#include <string>
#include <vector>

#include "engines/historian/history_store.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::historian {

// The statements of one month table, its name quoted in every place.
std::string create_month_table_sql(const std::string& table);
std::string create_month_index_sql(const std::string& table);
std::string insert_month_row_sql(const std::string& table);
inline constexpr const char* kUpsertTagCurrentSql =
    "INSERT INTO tag_current (tag_id, value, quality, timestamp) VALUES (?, ?, ?, ?) "
    "ON CONFLICT(tag_id) DO UPDATE SET value = excluded.value, quality = excluded.quality, "
    "timestamp = excluded.timestamp";

class SqliteHistoryStore final : public HistoryStore {
 public:
  // Follows the open project: each batch goes to the pool current when it is written.
  explicit SqliteHistoryStore(const database::SwappableDbPool& pool) : pool_(pool) {}
  Status write(const std::vector<HistorySample>& samples) override;

 private:
  const database::SwappableDbPool& pool_;
};

}  // namespace tavrix::engines::historian
