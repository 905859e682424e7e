// Parsing JSON text read from files with a bound on nesting, so a hostile file cannot exhaust
// the stack or memory of whoever walks the result.
#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavrix::project {

inline constexpr int kMaxJsonDepth = 128;

// nullopt when the text is not JSON or nests deeper than kMaxJsonDepth.
template <class Json = nlohmann::json>
std::optional<Json> parse_json_file_text(std::string_view text) {
  struct TooDeep {};
  try {
    Json parsed = Json::parse(text, [](int depth, nlohmann::json::parse_event_t, Json&) {
      if (depth > kMaxJsonDepth) throw TooDeep{};
      return true;
    });
    return parsed;
  } catch (const TooDeep&) {
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavrix::project
