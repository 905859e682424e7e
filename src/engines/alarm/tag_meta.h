// What the alarm engine knows of the tags: scale and read expression by id, and the id by
// name. A rule may name its tag by id or by name; names are matched trimmed, or with every
// blank removed, because operators type them by hand.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/result.h"
#include "core/tag_cache.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::alarm {

struct TagMeta {
  double scale = 1.0;
  std::optional<std::string> read_expr;  // an empty text is present
};

struct TagMetaIndex {
  std::unordered_map<std::string, TagMeta> tag_meta;
  std::unordered_map<std::string, std::string> tag_ids_by_name;
};

inline constexpr const char* kTagMetaSql = "SELECT id, name, scale, read_expr FROM tags";

// `text` without Unicode white space at both ends (an ideographic space is as blank as an
// ASCII one). Text that is not UTF-8 is trimmed of ASCII white space only.
std::string_view trim_white_space(std::string_view text);
// `text` with every U+0020 removed.
std::string without_blanks(std::string_view text);

// Runs kTagMetaSql under one read guard and builds the index from its rows in order.
Result<TagMetaIndex> load_tag_meta(const database::SwappableDbPool& pool);

// The TagCache key a rule's tagName stands for: the name itself when the snapshot has a value
// under it, else the id found for its trimmed form, else for its blank-free form, else itself.
const std::string& resolve_tag_key(const std::string& tag_name, const core::TagCache::Map& snapshot,
                                   const TagMetaIndex& index);

// The compared value: through the read expression when the tag has one (the scale is then not
// applied), else times a scale other than 0 and 1; unchanged for a tag without metadata.
double engineering_value(double raw, const TagMeta* meta);

}  // namespace tavrix::engines::alarm
