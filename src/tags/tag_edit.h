// PUT and DELETE of single tags, and DELETE /api/tags/all, on one connection. TagCache and the
// CSV copy follow in the caller once a change is stored.
#pragma once
#include <string>

#include "core/result.h"
#include "tags/tag_data.h"

namespace tavrix::database { class Connection; }

namespace tavrix::tags {

inline constexpr const char* kTagNotFoundOrInvalid = "Tag not found or invalid";
inline constexpr const char* kTagNotFound = "Tag not found";
inline constexpr const char* kDeleteAllTagsFailed = "Failed to delete all tags";

// Saves the row (every written column replaced, `comment` kept). A failed statement is the
// database error; "Tag not found or invalid" when no row was written or the id holds a control
// character (a NUL, a line end), which no tag id may.
Status save_tag(database::Connection& conn, const TagData& tag);

// A failed statement is the database error; "Tag not found" when no row had that id (an id with
// a control character never does).
Status delete_tag(database::Connection& conn, const std::string& tag_key);

// Empties the table; "Failed to delete all tags" when the statement fails.
Status delete_all_tags(database::Connection& conn);

}  // namespace tavrix::tags
