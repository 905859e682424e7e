// POST /api/tags: the bulk create-or-replace of tags, and the insert-or-update statement that
// PUT /api/tags/{tag_key} shares with it.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "http/request.h"
#include "tags/tag_data.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::tags { class TagCsvBackup; }
namespace tavrix::database {
class Connection;
class SwappableDbPool;
}

namespace tavrix::tags {

inline constexpr const char* kExpectedListOfTags = "Expected list of tags";
// Some statements of the batch failed; the reply still counts the rows that were written.
inline constexpr const char* kSaveTagsFailed = "Failed to save some tags";

// One element of the POST body by the key-alias table; an id that is missing or not text comes
// back empty (the caller skips the element). `comment` is never set.
TagData tag_from_post_input(const nlohmann::json& element);
// The PUT body under the path id: its own defaults, and "key"/"id" of the body are not read.
TagData tag_from_put_input(const std::string& tag_key, const nlohmann::json& body);

// The insert-or-update of every column but `comment`; the number of rows it changed.
Result<std::int64_t> upsert_tag_row(database::Connection& conn, const TagData& tag);

// After a stored row: the value text goes into TagCache when it reads as a number.
void cache_tag_value(core::TagCache& cache, const TagData& tag);

// The whole of POST /api/tags in one transaction: {"status":"success","count":N}, "Expected
// list of tags" for a body of another shape, kSaveTagsFailed with the count when single rows
// were refused, or a database error with count 0 when the batch as a whole was not stored.
http::Response upsert_tags(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup,
                           const nlohmann::json& body);

}  // namespace tavrix::tags
