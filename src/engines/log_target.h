// The log target of every record of src/engines.
#pragma once
#include "core/logging.h"

namespace tavrix::engines {

inline constexpr const char* kEnginesLogTarget = "tavrix::engines";

// The folder's logger.
inline auto log() { return core::logger(kEnginesLogTarget); }

}  // namespace tavrix::engines
