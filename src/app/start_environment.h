// The environment variables of the application's own settings, read here once at start-up and
// handed on as parameters, so no subsystem reads the environment deep inside. (HOME and XDG_*
// belong to core/places, TAVRIX_DB_PATH to its holder, TAVRIX_LOG to the logging set-up.)
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tavrix::app {

// The loopback API's port; tests start the binary with 0 so the kernel picks a free one.
inline constexpr const char* kApiPortVariable = "TAVRIX_API_PORT";
// The mobile server's port instead of its fixed one; tests start the binary with 0, so runs side
// by side on one machine never share it.
inline constexpr const char* kMobilePortVariable = "TAVRIX_MOBILE_PORT";
// The vec0 extension's file, where it is not beside the executable.
inline constexpr const char* kVec0PathVariable = "TAVRIX_VEC0_PATH";
// A file that each BACnet write's exchange is traced to (a debugging aid).
inline constexpr const char* kBacnetWriteTraceVariable = "bacnet_write_trace_file";

struct StartEnvironment {
  std::optional<std::string> api_port;                           // as set, empty included
  std::optional<std::string> mobile_port;                        // as set, empty included
  std::optional<std::filesystem::path> vec0_file;                // unset or empty: none
  std::optional<std::filesystem::path> bacnet_write_trace_file;  // unset or empty: none
};

StartEnvironment read_start_environment();

}  // namespace tavrix::app
