// The log target of every record of src/shell.
#pragma once

namespace tavrix::shell {

inline constexpr const char* kShellLogTarget = "tavrix::shell";

}  // namespace tavrix::shell
