/*
 * Writes the values of one message to the tags they belong to. The tag list is read first; an
 * empty table is filled from the message itself, otherwise rows are matched to values and stored
 * as one batch that also feeds the cache. Both ways use the single connection acquired at the
 * start. Failures go to the debug log and are not returned as errors, so the caller sees just the
 * counts in StoreOutcome.
 */
#include "devices/rest/sse_store.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/pool.h"
#include "database/tag_values.h"
#include "devices/log_target.h"
#include "devices/rest/point_type.h"
#include "devices/rest/rest_text.h"

namespace tavrix::devices::rest {
namespace {

using database::Connection;
using database::Value;


const std::string* text_of(const Value& v) { return std::get_if<std::string>(&v); }

// Begins a transaction; without one every statement runs on its own.
bool begin(Connection& conn) {
  // IMMEDIATE takes SQLite's write lock at once, so a competing writer shows up here and not
  // halfway through the inserts.
  if (auto s = conn.exec("BEGIN IMMEDIATE"); !s) {
    log()->debug("{} begin failed: {}", kSsePrefix, s.error());
    return false;
  }
  return true;
}

void commit(Connection& conn) {
  if (auto s = conn.exec("COMMIT"); !s) log()->debug("{} commit failed: {}", kSsePrefix, s.error());
}

void bootstrap(Connection& conn, core::TagCache& tag_cache, const ValueMap& values, StoreOutcome& outcome) {
  core::console_line(fmt::format(
      "{} Database tags table is empty. Auto-bootstrapping tags from SSE response...", kSsePrefix));
  outcome.bootstrapped = true;
  // Without a transaction no tag is inserted, but the reload below still runs.
  if (begin(conn)) {
    for (const auto& [key, value] : values) {
      const std::string id = "tag_" + key;
      // Key "AI1" gives a tag with id and name "tag_AI1" and address "AI1", so the next message
      // finds it by address.
      auto r = conn.execute(kInsertTagSql, {id, id, bootstrap_type(key), key, core::shortest_decimal(value)});
      if (r) {
        // A row passed over by INSERT OR IGNORE raises no error and is counted too.
        ++outcome.inserted;
      } else {
        log()->debug("{} insert of {} failed: {}", kSsePrefix, id, r.error());
      }
    }
    commit(conn);
  }
  core::console_line(fmt::format("{} Auto-bootstrapped {} tags into SQLite database.", kSsePrefix, outcome.inserted));
  // The cache is filled from the table and not from the message, so it takes the numbers as they
  // read back from the stored text.
  auto loaded = database::read_tag_numbers(conn, decimal_number);
  if (!loaded) {
    log()->debug("{} reload after bootstrap failed: {}", kSsePrefix, loaded.error());
    return;
  }
  if (!loaded->empty()) tag_cache.insert_many(*loaded);
}

}  // namespace

std::string bootstrap_type(std::string_view key) {
  // The order of kPointTypes decides when a key contains several types, and the search is
  // case-sensitive.
  for (const char* t : kPointTypes)
    if (key.find(t) != std::string_view::npos) return t;
  return "AV";
}

StoreOutcome store_sse_message(const database::Pool& pool, core::TagCache& tag_cache, const ValueMap& values) {
  StoreOutcome outcome;
  if (values.empty()) return outcome;
  auto conn = pool.acquire();
  if (!conn) {
    log()->debug("{} no connection: {}", kSsePrefix, conn.error());
    return outcome;
  }
  auto rows = (*conn)->query(kSelectTagsSql);
  if (!rows) {
    log()->debug("{} tag list failed: {}", kSsePrefix, rows.error());
    return outcome;
  }
  outcome.rows = rows->size();
  if (rows->empty()) {
    bootstrap(**conn, tag_cache, values, outcome);
    return outcome;
  }

  std::vector<database::TagNumber> matched;
  // The loop goes over rows, not values: a key that no row names is dropped, and several rows with
  // the same address each get its value.
  for (const auto& row : *rows) {
    if (row.size() < 2) continue;
    const std::string* id = text_of(row[0]);
    if (id == nullptr) continue;  // an id that is not text names no tag we could write
    const std::string* address = text_of(row[1]);
    auto hit = values.end();
    if (address != nullptr) hit = values.find(*address);
    // The address wins over the id. For a row with id "t1" and address "AI1", the message {AI1: 5,
    // t1: 7} stores 5. A row whose address is not text is looked up by id alone.
    if (hit == values.end()) hit = values.find(*id);
    if (hit == values.end()) continue;
    matched.emplace_back(*id, hit->second);
  }
  outcome.matched = matched.size();
  database::StoreRules rules;
  rules.number_text = database::NumberText::kSqliteReal;  // the VARCHAR column keeps 21 as "21.0"
  rules.on_failure = database::BatchFailure::kPassedOver;
  rules.mirror = &tag_cache;
  if (auto stored = database::store_tag_numbers(**conn, matched, rules); !stored)
    log()->debug("{} storing the values: {}", kSsePrefix, stored.error());
  // With 3 matches among 10 rows the line reads "Updated 3/10"; a message without a match prints
  // nothing.
  if (outcome.matched > 0)
    core::console_line(
        fmt::format("{} Updated {}/{} tags in real time from SSE", kSsePrefix, outcome.matched, outcome.rows));
  return outcome;
}

}  // namespace tavrix::devices::rest
