// POST /api/tags: the bulk create-or-replace of tags, and the insert-or-update statement that
// PUT /api/tags/{tag_key} shares with it.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "tags/tag_data.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class Connection; }

namespace tavrix::tags {

inline constexpr const char* kExpectedListOfTags = "Expected list of tags";
// Some statements of the batch failed; the reply still counts the rows that were written.
inline constexpr const char* kSaveTagsFailed = "Failed to save some tags";

// One element of the POST body by the key-alias table; an id that is missing or not text comes
// back empty (the caller skips the element). `comment` is never set.
TagData tag_from_post_input(const nlohmann::json& element);
// The PUT body under the path id: its own defaults, and "key"/"id" of the body are not read.
TagData tag_from_put_input(const std::string& tag_key, const nlohmann::json& body);

// Whether the tag's id or name holds a control character (a NUL, a line end): such a row is
// refused, as an id or a name a client sends never carries one.
bool has_control_in_identity(const TagData& tag);

// The insert-or-update of every column but `comment`; the number of rows it changed.
Result<std::int64_t> upsert_tag_row(database::Connection& conn, const TagData& tag);

// After a stored row: the value text goes into TagCache when it reads as a number.
void cache_tag_value(core::TagCache& cache, const TagData& tag);

// The list of a POST body: the body itself when it is an array, else its member "tags" when
// that is one; nullptr for any other shape ("Expected list of tags").
const nlohmann::json* tag_list_of(const nlohmann::json& body);
// The elements of the list as rows; elements without a text id are left out.
std::vector<TagData> tags_from_post_list(const nlohmann::json& list);

struct UpsertOutcome {
  std::vector<const TagData*> stored;  // into the list given, in its order
  std::size_t refused = 0;             // rows whose own statement failed, or whose id or name holds a control character
};

// The rows in one transaction. A row refused by itself is counted and the rest go on; an error
// (the database error text) means nothing of the batch was stored.
Result<UpsertOutcome> upsert_tags(database::Connection& conn, const std::vector<TagData>& tags);

}  // namespace tavrix::tags
