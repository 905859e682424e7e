// The permission set of the windows: which of the shell's own script operations a page may call.
// One capability covers the windows of kPermittedLabelPatterns and grants exactly the operations
// below; every other window gets none. The program's own IPC commands are outside it: every
// window may call those.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace tavrix::shell {

// "plugin:" + group + "|" + operation, e.g. "plugin:event|listen".
std::span<const std::string> granted_shell_operations();

bool is_shell_operation_granted(std::string_view window_label, std::string_view operation);

}  // namespace tavrix::shell
