/*
 * Turns a name into a quoted SQL identifier through core::double_quoted.
 */
#include "database/sql_identifier.h"

#include "core/text.h"

namespace tavrix::database {

std::string quote_identifier(std::string_view name) { return core::double_quoted(name); }

}  // namespace tavrix::database
