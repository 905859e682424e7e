// The value and name tables of one historian cycle, from the tag list of GET /api/tags and the
// numbers in TagCache.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/tag_cache.h"

namespace tavrix::engines::historian {

struct TagTables {
  std::unordered_map<std::string, double> values;      // tag id -> number
  std::unordered_map<std::string, std::string> names;  // tag id -> display name
};

// `reply_body` is nullopt when the request failed: the values are then a copy of `cache` and no
// name is known. A body that is not a JSON object gives empty tables. Otherwise, for each tag of
// each group: the TagCache number when held, else the listed "value" (number, decimal text, or
// bool); times "scale" when the tag has no read expression and its scale is neither 0 nor 1; the
// name is "alias", else "name", else the id.
TagTables build_tag_tables(const std::optional<std::string>& reply_body, const core::TagCache::Map& cache);

// Lookups of one tag entry: the tag key first, then the whole entry; nullopt when neither the
// tables nor the cache know it.
std::optional<double> entry_value(const TagTables& tables, const core::TagCache::Map& cache,
                                  std::string_view entry);
std::string entry_name(const TagTables& tables, std::string_view entry);

}  // namespace tavrix::engines::historian
