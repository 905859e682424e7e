/*
 * Repairs rows of the tags table in place and then loads their numeric values into the tag cache.
 * The repairs fill empty comm_port columns from the tag id, cut addresses down to their trailing
 * number and zero two-state values. Each step reads and writes through the pool and reports its
 * own failures, so nothing is returned to the caller. The cache is warmed last so that it sees the
 * repaired values.
 */
#include "database/startup_fixups.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/init_database.h"

namespace tavrix::database {
namespace {

bool is_comm_port_piece(std::string_view piece) {
  // Asks for at least one digit after the prefix, so "COM" alone is refused, and keeps both substr
  // calls within range.
  if (piece.size() < 4) return false;
  if (!core::iequals(piece.substr(0, 3), "COM")) return false;
  for (char c : piece.substr(3)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

const std::string* string_in(const Value& v) { return std::get_if<std::string>(&v); }

void fill_comm_ports(const Pool& pool) {
  auto rows = pool.query("SELECT id FROM tags WHERE comm_port IS NULL OR comm_port = ''");
  if (!rows) {
    core::console_line(fmt::format("[DB Migration] Failed to query tags: {}", rows.error()));
    return;
  }
  std::size_t count = 0;
  for (const Row& row : *rows) {
    const std::string* id = row.empty() ? nullptr : string_in(row[0]);
    if (id == nullptr) continue;
    auto port = comm_port_of_tag_id(*id);
    // An id without a port piece keeps its empty comm_port and is looked at again at the next
    // start.
    if (!port) continue;
    auto done = pool.execute("UPDATE tags SET comm_port = ? WHERE id = ?", {*port, *id});
    if (!done) core::logger(kDatabaseLogTarget)->debug("comm_port fill of {} failed: {}", *id, done.error());
    ++count;
  }
  if (count > 0) {
    core::console_line(fmt::format("[DB Migration] comm_port auto-filled for {} tag(s) from tag ID pattern.", count));
  }
}

// Returns false when the address read failed (the value reset is then skipped for this start).
bool rewrite_addresses(const Pool& pool) {
  auto rows = pool.query("SELECT id, address FROM tags WHERE address LIKE '%:tag_%' AND address NOT LIKE '%:virtual%'");
  if (!rows) {
    core::console_line(fmt::format("[DB Migration] Failed to query tag addresses: {}", rows.error()));
    return false;
  }
  std::size_t count = 0;
  for (const Row& row : *rows) {
    if (row.size() < 2) continue;
    const std::string* id = string_in(row[0]);
    const std::string* address = string_in(row[1]);
    if (id == nullptr || address == nullptr) continue;
    // Takes what follows the last underscore: "AI:tag_12" gives "12" and is rewritten, while
    // "AI:tag_pump" gives "pump", fails the integer parse and stays as it is. The rewritten
    // address no longer matches the query, so a second run leaves it alone.
    const auto cut = address->rfind('_');
    const std::string tail = cut == std::string::npos ? *address : address->substr(cut + 1);
    if (!core::parse_i32(tail)) continue;
    auto done = pool.execute("UPDATE tags SET address = ? WHERE id = ?", {tail, *id});
    if (!done) core::logger(kDatabaseLogTarget)->debug("address rewrite of {} failed: {}", *id, done.error());
    ++count;
  }
  if (count > 0) {
    core::console_line(
        fmt::format("[DB Migration] Fixed {} tag address(es) from 'TYPE:tag_xxx' format to numeric.", count));
  }
  return true;
}

// CAST reads text that does not start with a number as 0.0, so such values are left alone along
// with NULL and zero; a stored '1' becomes '0'.
void reset_two_state_values(const Pool& pool) {
  auto changed = pool.execute(
      "UPDATE tags SET value = '0' WHERE type IN ('BO', 'BI') AND value IS NOT NULL AND CAST(value AS REAL) != 0.0");
  if (!changed) {
    core::console_line(fmt::format("[DB Migration] Failed to reset BO/BI values: {}", changed.error()));
    return;
  }
  if (*changed > 0) {
    core::console_line(fmt::format(
        "[DB Migration] Reset {} stale BO/BI tag value(s) to 0 (will be refreshed by polling).", *changed));
  }
}

void warm_tag_cache(const Pool& pool, core::TagCache& tag_cache) {
  auto rows = pool.query("SELECT id, value FROM tags");
  if (!rows) {
    core::logger(kDatabaseLogTarget)->debug("TagCache warm-up read failed: {}", rows.error());
    return;
  }
  std::vector<std::pair<std::string, double>> values;
  values.reserve(rows->size());
  for (const Row& row : *rows) {
    if (row.size() < 2) continue;
    const std::string* id = string_in(row[0]);
    if (id == nullptr) continue;
    // The value column is text; a number stored by a foreign writer reads as its text form.
    std::string text;
    if (const std::string* s = string_in(row[1])) text = *s;
    else if (const auto* i = std::get_if<std::int64_t>(&row[1])) text = std::to_string(*i);
    else if (const auto* d = std::get_if<double>(&row[1])) text = core::shortest_decimal(*d);
    // Text that does not parse as a number gets no cache entry from this pass, rather than a
    // made-up 0.
    if (auto number = core::parse_f64(text)) values.emplace_back(*id, *number);
  }
  tag_cache.insert_many(values);  // one write-lock hold, no database work inside it
}

}  // namespace

// Walks the pieces from left to right and stops at the first match: "AI_COM3_7" tries "AI", then
// returns "COM3".
std::optional<std::string> comm_port_of_tag_id(std::string_view id) {
  std::size_t start = 0;
  for (;;) {
    const auto end = id.find('_', start);
    const std::string_view piece = id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (is_comm_port_piece(piece)) return std::string(piece);
    if (end == std::string_view::npos) return std::nullopt;
    // After a trailing underscore start equals the id's length, which substr still accepts; the
    // empty piece fails the length test and the loop ends.
    start = end + 1;
  }
}

void run_startup_db_fixups(const Pool& pool, core::TagCache& tag_cache) {
  fill_comm_ports(pool);
  // The order matters: the reset depends on the address read having worked, and both must finish
  // before the cache copies the values.
  if (rewrite_addresses(pool)) reset_two_state_values(pool);
  warm_tag_cache(pool, tag_cache);
}

}  // namespace tavrix::database
