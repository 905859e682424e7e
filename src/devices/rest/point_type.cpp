/*
 * Recognises point types by exact comparison and finds them in names regardless of ASCII letter
 * case.
 */
#include "devices/rest/point_type.h"

#include "core/text.h"

namespace tavrix::devices::rest {

bool is_point_type(std::string_view type) {
  for (const char* t : kPointTypes)
    if (type == t) return true;
  return false;
}

std::optional<std::string> point_type_prefix(std::string_view name) {
  const std::string upper = core::ascii_upper(name);
  // Table order decides, not the position in the name: "BO_AI_1" gives "AI", because AI is tried
  // before BO.
  for (const char* t : kPointTypes) {
    const std::string inner = std::string("_") + t + "_";
    const std::string leading = std::string(t) + "_";
    if (upper.find(inner) != std::string::npos || upper.rfind(leading, 0) == 0) return std::string(t);
  }
  return std::nullopt;
}

}  // namespace tavrix::devices::rest
