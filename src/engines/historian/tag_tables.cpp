/*
 * Builds the tables one historian cycle reads and answers lookups against them. build_tag_tables
 * walks the groups of the reply, takes each tag's number from the cache or the listing, scales it
 * and picks a display name. entry_value and entry_name then resolve a model's tag entries through
 * find_entry, so both use the same key order.
 */
#include "engines/historian/tag_tables.h"

#include <nlohmann/json.hpp>

#include "core/json/nesting.h"
#include "core/number_text.h"
#include "engines/historian/history_rules.h"

namespace tavrix::engines::historian {
namespace {

using nlohmann::json;

// The tag list is groups of tags of flat fields; anything nested deeper is not a tag list.
constexpr int kMaxReplyDepth = 16;

json parse_reply(const std::string& body) {
  // Checked on the raw text, before a document is built. Both this null value and the discarded
  // value of a failed parse are not objects, so the caller treats them alike.
  if (core::json::nested_deeper_than(body, kMaxReplyDepth)) return json();
  return json::parse(body, nullptr, /*allow_exceptions=*/false);
}

double listed_value(const json& tag) {
  auto it = tag.find("value");
  if (it == tag.end()) return 0.0;
  if (it->is_number()) return it->get<double>();
  // Text that does not parse as a number counts as 0, like a missing value.
  if (it->is_string()) return core::parse_f64(it->get_ref<const std::string&>()).value_or(0.0);
  if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
  return 0.0;
}

// The returned pointer refers into the tag's own JSON, so it must not outlive the document.
const std::string* non_empty_text(const json& tag, const char* key) {
  auto it = tag.find(key);
  if (it == tag.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return nullptr;
  return &it->get_ref<const std::string&>();
}

template <class Map>
auto find_entry(const Map& map, std::string_view entry) -> const typename Map::mapped_type* {
  // For "AI:tag_1" this tries tag_1 first and then the full text, which finds ids that contain a
  // colon themselves.
  if (auto it = map.find(std::string(tag_key_of(entry))); it != map.end()) return &it->second;
  if (auto it = map.find(std::string(entry)); it != map.end()) return &it->second;
  return nullptr;
}

}  // namespace

TagTables build_tag_tables(const std::optional<std::string>& reply_body, const core::TagCache::Map& cache) {
  TagTables tables;
  if (!reply_body) {
    tables.values.insert(cache.begin(), cache.end());
    return tables;
  }
  const json doc = parse_reply(*reply_body);
  if (!doc.is_object()) return tables;
  for (const auto& [group_name, group] : doc.items()) {
    if (!group.is_object()) continue;
    for (const auto& [id, tag] : group.items()) {
      if (!tag.is_object()) continue;
      double value = 0.0;
      // The cached number wins over the listed one but still goes through the scale below: cached
      // 50 with scale 0.1 is stored as 5.
      if (auto cached = cache.find(id); cached != cache.end()) {
        value = cached->second;
      } else {
        value = listed_value(tag);
      }
      // A read expression already gave the value its engineering unit; the scale would apply it twice.
      if (non_empty_text(tag, "read_expr") == nullptr) {
        auto scale = tag.find("scale");
        if (scale != tag.end() && scale->is_number()) {
          const double s = scale->get<double>();
          if (s != 1.0 && s != 0.0) value *= s;
        }
      }
      // Assignment instead of insert: if an id appears in two groups, the group visited later
      // decides both value and name.
      tables.values[id] = value;
      if (const std::string* alias = non_empty_text(tag, "alias")) {
        tables.names[id] = *alias;
      } else if (const std::string* name = non_empty_text(tag, "name")) {
        tables.names[id] = *name;
      } else {
        tables.names[id] = id;
      }
    }
  }
  return tables;
}

std::optional<double> entry_value(const TagTables& tables, const core::TagCache::Map& cache,
                                  std::string_view entry) {
  if (const double* v = find_entry(tables.values, entry)) return *v;
  // Reached for tags the reply did not list; the number comes straight from the cache, without a
  // scale.
  if (const double* v = find_entry(cache, entry)) return *v;
  return std::nullopt;
}

std::string entry_name(const TagTables& tables, std::string_view entry) {
  if (const std::string* name = find_entry(tables.names, entry)) return *name;
  return std::string(tag_key_of(entry));
}

}  // namespace tavrix::engines::historian
