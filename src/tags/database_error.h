// The reply text of a tag route whose statement failed on the database: the cause is SQLite's
// own message ("database is locked"), which tells the operator what to look at.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::tags {

inline constexpr std::string_view kDatabaseErrorPrefix = "Database error: ";

inline std::string database_error(std::string_view cause) {
  std::string text(kDatabaseErrorPrefix);
  text += cause;
  return text;
}

}  // namespace tavrix::tags
