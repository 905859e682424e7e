// Decoder error texts end in " at line L column C"; tests compare the rest.
#pragma once
#include <string>

namespace tavrix::testing {

// The error text without its position, and whether the position is there.
inline std::string without_position(const std::string& text) {
  const auto at = text.rfind(" at line ");
  return at == std::string::npos ? text + " <no position>" : text.substr(0, at);
}

}  // namespace tavrix::testing
