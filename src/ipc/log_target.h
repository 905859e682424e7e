// The log target of every record of src/ipc.
#pragma once

namespace tavrix::ipc {

inline constexpr const char* kIpcLogTarget = "tavrix::ipc";

}  // namespace tavrix::ipc
