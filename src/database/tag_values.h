// The value column of `tags`: reading the stored values, and storing a batch of new ones in one
// transaction with TagCache following. Every writer of live values (the polled-value intake, the
// BACnet and REST/SSE engines, the control path) stores through here.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/result.h"

namespace tavrix::core { class TagCache; }

namespace tavrix::database {

class Connection;

using TagNumber = std::pair<std::string, double>;  // tag id, value: TagCache's own form

// A value already in the text the column keeps.
struct TagText {
  std::string id;
  std::string text;
  bool operator==(const TagText&) const = default;
};

// The text a number is stored as.
enum class NumberText : std::uint8_t {
  kSqliteReal,  // bound as a REAL: the VARCHAR column keeps SQLite's own text (21 -> "21.0")
  kShortest,    // the shortest decimal without exponent (21 -> "21", 0.1 -> "0.1")
};

// What a failure does to the rest of a batch.
enum class BatchFailure : std::uint8_t {
  // A batch whose transaction cannot begin runs row by row; a failed UPDATE or COMMIT is passed
  // over and the batch goes on. TagCache takes every value, before the commit.
  kPassedOver,
  // The first failure rolls the whole batch back; TagCache takes the values only once committed.
  kStoresNothing,
};

// Bumped whenever the rows of `tags` or their rowids may have changed: every INSERT or DELETE on
// `tags` through a connection of this process, a project switch, a VACUUM. One counter for the
// whole process, because the engines' private pools write the same file as the shared one.
std::uint64_t tag_rows_generation();
void tag_rows_changed();

// Where each tag's row sits, remembered between the batches of one writer, so a batch finds its
// rows by rowid instead of through the text key index. Filled again at the first batch after the
// generation moved or on another database file, and after a batch found a tag it did not know.
// Never trusted: each use also checks the id, and a row it misses takes the statement by id.
class TagRowids {
 public:
  std::size_t size() const;  // tests

 private:
  friend class RowidBatch;
  mutable std::mutex mutex_;  // one batch at a time; held only inside its transaction
  std::unordered_map<std::string, std::int64_t> rowids_;
  // The previous batch's ids with their rowids, in its order: a producer that sends the same
  // tags in the same order each time finds each rowid beside its id, without hashing the id.
  std::vector<std::pair<std::string, std::optional<std::int64_t>>> by_place_;
  std::string path_;
  std::uint64_t generation_ = 0;
  bool filled_ = false;
};

struct StoreRules {
  NumberText number_text = NumberText::kSqliteReal;
  BatchFailure on_failure = BatchFailure::kPassedOver;
  core::TagCache* mirror = nullptr;  // numbers only; nullptr: the cache is the caller's business
  TagRowids* rowids = nullptr;       // nullptr: every row by its id
};

// "UPDATE tags SET value = ? WHERE id = ?" for each value, in order, in one transaction (BEGIN
// IMMEDIATE, so the batch waits for the write lock once, within the busy time-out). A row whose
// value already is the text is not written again: the table ends the same, without a page write.
// kPassedOver: the first failure's message, the rest of the batch stored; kStoresNothing:
// SQLite's message of the failure, nothing stored.
Status store_tag_numbers(Connection& conn, const std::vector<TagNumber>& values, const StoreRules& rules);
Status store_tag_texts(Connection& conn, const std::vector<TagText>& values, const StoreRules& rules);

// Every row whose value text `number` reads as a number, in table order.
using NumberRule = std::optional<double> (*)(std::string_view text);
Result<std::vector<TagNumber>> read_tag_numbers(Connection& conn, NumberRule number);

}  // namespace tavrix::database
