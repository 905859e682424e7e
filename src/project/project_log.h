// The log target of project management.
#pragma once
#include "core/logging.h"

namespace tavrix::project {

inline constexpr const char* kProjectLogTarget = "tavrix::project";

// The folder's logger.
inline auto log() { return core::logger(kProjectLogTarget); }

}  // namespace tavrix::project
