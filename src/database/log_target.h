// The log target of every record of src/database.
#pragma once
#include "core/logging.h"

namespace tavrix::database {

inline constexpr const char* kDatabaseLogTarget = "tavrix::database";

// The folder's logger.
inline auto log() { return core::logger(kDatabaseLogTarget); }

}  // namespace tavrix::database
