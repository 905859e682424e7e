// PUT and DELETE of single tags, and DELETE /api/tags/all.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "http/request.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::tags { class TagCsvBackup; }

namespace tavrix::tags {

inline constexpr const char* kTagNotFoundOrInvalid = "Tag not found or invalid";
inline constexpr const char* kTagNotFound = "Tag not found";
inline constexpr const char* kDeleteAllTagsFailed = "Failed to delete all tags";

// Saves the row `tag_key` from the body (every written column replaced, `comment` kept). A
// failed statement answers the database error; "Tag not found or invalid" only when no row
// was written.
http::Response save_tag(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup, const std::string& tag_key,
                        const nlohmann::json& body);

// Removes the row and its TagCache entry; "Tag not found" when no row had that id or the
// statement failed.
http::Response delete_tag(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup, const std::string& tag_key);

// Empties the table and TagCache.
http::Response delete_all_tags(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup);

}  // namespace tavrix::tags
