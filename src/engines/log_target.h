// The log target of every record of src/engines.
#pragma once

namespace tavrix::engines {

inline constexpr const char* kEnginesLogTarget = "tavrix::engines";

}  // namespace tavrix::engines
