// The system-log IPC commands: get_system_logs, clear_system_logs, resolve_system_log and
// log_system_message. Their bodies never fail: a read failure is an empty list, a write failure
// is logged and the call still resolves null.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "shell/log_target.h"

namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

// The headline log_system_message writes: "[" + level in upper case + "] " + message.
std::string system_message_headline(std::string_view level, std::string_view message);

// `log_file` is asked at each call, so the commands follow the Documents folder as it is then.
using LogFileSource = std::function<std::filesystem::path()>;
LogFileSource default_log_file_source();

void register_system_log_commands(ipc::Registry& registry, LogFileSource log_file = default_log_file_source());

}  // namespace tavrix::shell
