// The log target of every record of src/tags.
#pragma once
#include "core/logging.h"

namespace tavrix::tags {

inline constexpr const char* kTagsLogTarget = "tavrix::tags";

// The folder's logger.
inline auto log() { return core::logger(kTagsLogTarget); }

}  // namespace tavrix::tags
