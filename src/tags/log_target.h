// The log target of every record of src/tags.
#pragma once

namespace tavrix::tags {

inline constexpr const char* kTagsLogTarget = "tavrix::tags";

}  // namespace tavrix::tags
