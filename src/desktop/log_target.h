// The log target of every record of src/desktop.
#pragma once

namespace tavrix::desktop {

inline constexpr const char* kDesktopLogTarget = "tavrix::desktop";

}  // namespace tavrix::desktop
