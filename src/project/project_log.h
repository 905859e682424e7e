// The log target of project management.
#pragma once

namespace tavrix::project {

inline constexpr const char* kProjectLogTarget = "tavrix::project";

}  // namespace tavrix::project
