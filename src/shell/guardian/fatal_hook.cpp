#include "shell/guardian/fatal_hook.h"

#include <exception>

#include "core/logging.h"
#include "core/system_log.h"
#include "shell/process_exit.h"

namespace tavrix::shell {
namespace {

std::string current_payload() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return kUnknownPayload;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return e.what();
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    return text != nullptr ? std::string(text) : std::string(kUnknownPayload);
  } catch (...) {
    return kUnknownPayload;
  }
}

[[noreturn]] void on_terminate() {
  // The place of a throw is not kept by the language; the thrower's frames are still on the
  // stack here but carry no file and line in a release build.
  report_fatal_error(current_payload(), fatal_location_text("unknown", 0));
  exit_process(kFatalExitCode);
}

}  // namespace

std::string fatal_location_text(std::string_view file, unsigned line) {
  std::string text = "file '";
  text.append(file).append("' at line ").append(std::to_string(line));
  return text;
}

std::string fatal_message(std::string_view payload, std::string_view location) {
  std::string text = kFatalMessageLabel;
  text.append(": '").append(payload).append("' occurred in ").append(location);
  return text;
}

void report_fatal_error(std::string_view payload, std::string_view location) {
  const std::string message = fatal_message(payload, location);
  core::console_error_line(kFatalLinePrefix + message);
  if (auto file = core::system_log_path()) {
    // A failure to record must not hide the crash itself, which the line above already told.
    (void)core::add_system_log_entry(
        *file, core::SystemLogEntry{kFatalCrashLabel, message, std::string(location), false, {}});
  }
}

void install_fatal_error_hook() { std::set_terminate(on_terminate); }

void fatal_error(std::string_view payload, int exit_code, std::source_location where) {
  // The file as the source tree names it, not the build machine's folder.
  std::string_view file = where.file_name();
  for (const char* root : {"/src/", "/tests/"}) {
    if (const auto at = file.rfind(root); at != std::string_view::npos) {
      file.remove_prefix(at + 1);
      break;
    }
  }
  report_fatal_error(payload, fatal_location_text(file, where.line()));
  exit_process(exit_code);
}

}  // namespace tavrix::shell
