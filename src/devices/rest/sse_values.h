// extract_sse_values: the key/value pairs of one "data:" payload of a REST/SSE source. Sources
// lay their values out in several ways (a list of points, lists of "values" objects, groups by
// point type, named collections, a flat object); every layout ends in one map.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::devices::rest {

using ValueMap = std::unordered_map<std::string, double>;

// Any JSON value to a number: numbers as they are, decimal texts as they spell, true 1,
// everything else 0.
double lenient_number(const nlohmann::json& value);
// Numbers, decimal texts and booleans; nullopt for anything else (the key is then not taken).
std::optional<double> strict_number(const nlohmann::json& value);

// The values of an already parsed document.
ValueMap extract_sse_values(const nlohmann::json& document);
// The error is the JSON reader's text when the payload is not JSON.
Result<ValueMap> extract_sse_values(std::string_view payload);

}  // namespace tavrix::devices::rest
