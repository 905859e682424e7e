/*
 * Reduces the JSON shapes a source may send to one flat map from name to number. A list is read
 * element by element; an object is searched for point groups, then for collections, and its own
 * members are the last resort. Explicit points use the lenient number rule, while loose members
 * use the strict one, so unrelated fields do not turn into zeros. When a name occurs twice, the
 * later one read replaces the earlier.
 */
#include "devices/rest/sse_values.h"

#include "devices/rest/rest_text.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;

// The order counts: a name present in both "AI" and "BD" ends with the value from "BD".
constexpr const char* kGroups[] = {"AI", "AO", "BI", "BO", "AD", "BD"};
constexpr const char* kCollections[] = {"tags", "data", "points", "results"};

// A point object: the key from "address", else "key" (a non-text address does not fall back),
// and its "value" by the lenient rule.
void take_point(const json& element, ValueMap& out) {
  if (!element.is_object()) return;
  auto key = element.find("address");
  if (key == element.end()) key = element.find("key");
  if (key == element.end() || !key->is_string()) return;
  auto value = element.find("value");
  if (value == element.end()) return;
  // A point whose value is null or not numeric is kept as 0.0, not left out.
  out[key->get<std::string>()] = lenient_number(*value);
}

void take_strict_members(const json& object, ValueMap& out) {
  for (const auto& [name, value] : object.items()) {
    if (auto n = strict_number(value)) out[name] = *n;
  }
}

}  // namespace

double lenient_number(const json& value) {
  if (value.is_number()) return value.get<double>();
  // "21.5" gives 21.5 and "n/a" gives 0.0.
  if (value.is_string()) return decimal_number(value.get_ref<const std::string&>()).value_or(0.0);
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  return 0.0;
}

std::optional<double> strict_number(const json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return decimal_number(value.get_ref<const std::string&>());
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  // Null, lists and objects have no number here, so the caller can skip them.
  return std::nullopt;
}

ValueMap extract_sse_values(const json& document) {
  ValueMap out;
  if (document.is_array()) {
    for (const auto& element : document) {
      if (element.is_object()) {
        // A "values" object takes precedence over the element's own address and value. If "values"
        // is anything else, the element is read as a point.
        if (auto values = element.find("values"); values != element.end() && values->is_object()) {
          for (const auto& [name, value] : values->items()) out[name] = lenient_number(value);
          continue;
        }
      }
      take_point(element, out);
    }
    return out;
  }
  if (!document.is_object()) return out;

  for (const char* group : kGroups) {
    auto it = document.find(group);
    if (it == document.end() || !it->is_object()) continue;
    for (const auto& [name, member] : it->items()) {
      if (!member.is_object()) continue;
      if (auto value = member.find("value"); value != member.end()) out[name] = lenient_number(*value);
    }
  }
  for (const char* collection : kCollections) {
    auto it = document.find(collection);
    if (it == document.end()) continue;
    if (it->is_array()) {
      for (const auto& element : *it) take_point(element, out);
      break;  // a list ends the search, an empty one too
    }
    // An object does not end the search, so members of "tags" and "data" are merged when both are
    // objects.
    if (it->is_object()) take_strict_members(*it, out);
  }
  // Reached with an empty map when no group or collection gave a number: {"AI1": 5, "name": "x"}
  // then yields just AI1 = 5.
  if (out.empty()) take_strict_members(document, out);
  return out;
}

Result<ValueMap> extract_sse_values(std::string_view payload) {
  auto document = parse_peer_json(payload);
  // The parse error is passed on, so a caller can tell unreadable text from a document without
  // values, which gives an empty map.
  if (!document) return Error{document.error()};
  return extract_sse_values(*document);
}

}  // namespace tavrix::devices::rest
