// SQL identifiers built from names that come from a file, not from us (history table names):
// the tag routes, the historian and project maintenance all quote them, so the rule lives here.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::database {

// "name" with inner quotes doubled.
std::string quote_identifier(std::string_view name);

}  // namespace tavrix::database
