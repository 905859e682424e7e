// The store step of one REST/SSE message: the matched tags' `value` column and TagCache, in one
// transaction; and the bootstrap that creates one tag per key while the tag table is empty.
#pragma once
#include <cstddef>

#include "devices/rest/sse_values.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class Pool; }

namespace tavrix::devices::rest {

inline constexpr const char* kSsePrefix = "[RestAPI SSE Engine]";

inline constexpr const char* kSelectTagsSql = "SELECT id, address FROM tags";
inline constexpr const char* kInsertTagSql =
    "INSERT OR IGNORE INTO tags (id, name, type, address, scale, value, mobile_expose) VALUES (?, ?, ?, ?, 1.0, ?, 0)";

// The type a bootstrapped tag takes: the first point type found anywhere in the key, else "AV".
std::string bootstrap_type(std::string_view key);

struct StoreOutcome {
  std::size_t rows = 0;          // rows of the tag table
  std::size_t matched = 0;       // tags written
  bool bootstrapped = false;
  std::size_t inserted = 0;      // inserts that ran without error
};

// Writes the console lines of the step. The pool is the caller's, taken under its read guard.
StoreOutcome store_sse_message(const database::Pool& pool, core::TagCache& tag_cache, const ValueMap& values);

}  // namespace tavrix::devices::rest
