// GET /api/tags and GET /api/tags/by-type/{tag_type}: the tag list grouped by upper-case type.
// Every screen polls the first one every 2 s, so the reply is written straight from the rows.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::core { class TagFreshness; }

namespace tavrix::tags {

// {"AV": {"T1": {...}, ...}, ...}; with all=false only the tags whose mobile_expose is 1.
// A failed statement gives {}. With `freshness`, a tag that an engine polls also carries
// "quality": "good" while its value is live and "bad" once it is no longer refreshed.
std::string list_tags_json(const database::SwappableDbPool& pool, bool all,
                           const core::TagFreshness* freshness = nullptr);

// GET /api/tag-list/version: {"version": "<text>"}, a fingerprint of the whole list of
// list_tags_json(pool, true) that changes whenever that list does, whoever changed the table. A
// screen that holds the list asks this on its timer and reads the list only when it moved.
std::string tag_list_version_json(const database::SwappableDbPool& pool,
                                  const core::TagFreshness* freshness = nullptr);

// {"<TAG_TYPE>": {id: TagData, ...}}, the key being the segment in upper case.
std::string list_tags_by_type_json(const database::SwappableDbPool& pool, std::string_view tag_type, bool all,
                                   const core::TagFreshness* freshness = nullptr);

}  // namespace tavrix::tags
