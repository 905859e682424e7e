// The point type a name announces: "ROOM_AI_01" and "AI_01" are analog inputs.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::devices::rest {

// The six point types, in the order every rule tries them.
inline constexpr const char* kPointTypes[] = {"AI", "AO", "BI", "BO", "AD", "BD"};

bool is_point_type(std::string_view type);

// Upper-cased name: the first type that appears as _XX_ inside it or XX_ at its start.
std::optional<std::string> point_type_prefix(std::string_view name);

}  // namespace tavrix::devices::rest
