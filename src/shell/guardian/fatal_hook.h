// The process-wide handler of fatal errors: an exception nobody caught, or a start-up step that
// cannot go on. It prints "[FATAL CRASH] ..." on standard error, records an entry in the system
// log and ends the process with a non-zero code, which the guardian treats as a crash.
#pragma once
#include <source_location>
#include <string>
#include <string_view>

namespace tavrix::shell {

inline constexpr int kFatalExitCode = 101;
inline constexpr const char* kFatalCrashLabel = "Fatal crash of the Tavrix application";
inline constexpr const char* kFatalMessageLabel = "Tavrix hit an unrecoverable error";
inline constexpr const char* kUnknownPayload = "Unknown panic payload";
inline constexpr const char* kFatalLinePrefix = "[FATAL CRASH] ";

// "file '{file}' at line {line}".
std::string fatal_location_text(std::string_view file, unsigned line);
// "{label}: '{payload}' occurred in {location}".
std::string fatal_message(std::string_view payload, std::string_view location);

// Prints the line and records the entry (nothing is recorded when Documents is unknown).
void report_fatal_error(std::string_view payload, std::string_view location);

// Installs the terminate handler: an uncaught exception on any thread is reported, then the
// process ends with kFatalExitCode.
void install_fatal_error_hook();

// A start-up step that cannot go on: reported with the caller's place, then the process ends.
[[noreturn]] void fatal_error(std::string_view payload, int exit_code = kFatalExitCode,
                              std::source_location where = std::source_location::current());

}  // namespace tavrix::shell
