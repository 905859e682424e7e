// The log target of every record of src/desktop.
#pragma once
#include "core/logging.h"

namespace tavrix::desktop {

inline constexpr const char* kDesktopLogTarget = "tavrix::desktop";

// The folder's logger.
inline auto log() { return core::logger(kDesktopLogTarget); }

}  // namespace tavrix::desktop
