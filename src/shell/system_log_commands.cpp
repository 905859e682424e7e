/*
 * Connects IPC requests to the system log file, whose path is obtained anew for each request.
 * Reading returns the entries, while the three changing commands send their status through
 * log_failure and answer null either way. A caller therefore cannot tell from the reply whether a
 * change reached the file.
 */
#include "shell/system_log_commands.h"

#include <glib.h>

#include "core/logging.h"
#include "core/system_log.h"
#include "ipc/registry.h"

namespace tavrix::shell {
namespace {

using json = nlohmann::json;

// A Status converts to false on failure, so a successful change logs nothing.
void log_failure(const char* command, const Status& st) {
  if (!st) core::logger(kShellLogTarget)->warn("{}: {}", command, st.error());
}

// Full Unicode upper-case mapping ("straße" becomes "STRASSE"); IPC texts are valid UTF-8.
std::string upper_case(std::string_view text) {
  const std::string owned(text);
  // g_utf8_strup needs valid UTF-8, so other input is returned unchanged. With an explicit length,
  // an embedded zero byte also counts as invalid.
  if (!g_utf8_validate(owned.data(), static_cast<gssize>(owned.size()), nullptr)) return owned;
  gchar* upper = g_utf8_strup(owned.data(), static_cast<gssize>(owned.size()));
  // The text is copied before g_free because GLib allocated the buffer and the caller must release
  // it.
  std::string result(upper);
  g_free(upper);
  return result;
}

}  // namespace

// Level "warn" with message "Disk full" gives "[WARN] Disk full"; the message keeps its case.
std::string system_message_headline(std::string_view level, std::string_view message) {
  std::string headline = "[" + upper_case(level) + "] ";
  headline.append(message);
  return headline;
}

LogFileSource default_log_file_source() {
  return [] { return core::system_log_path_or_relative(); };
}

// Each handler holds its own copy of log_file, so the source may go out of scope after
// registration.
void register_system_log_commands(ipc::Registry& registry, LogFileSource log_file) {
  registry.add_sync("get_system_logs", {}, [log_file](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    return core::read_system_log(log_file());
  });
  registry.add_sync("clear_system_logs", {}, [log_file](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    log_failure("clear_system_logs", core::clear_system_log(log_file()));
    return json(nullptr);
  });
  registry.add_sync("resolve_system_log", {ipc::required("index", ipc::ArgType::kU64)},
                    [log_file](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      log_failure("resolve_system_log",
                                  core::resolve_system_log(log_file(), args.unsigned_int("index")));
                      return json(nullptr);
                    });
  registry.add_sync("log_system_message",
                    {ipc::required("level", ipc::ArgType::kText), ipc::required("message", ipc::ArgType::kText),
                     ipc::required("stack", ipc::ArgType::kText), ipc::required("component", ipc::ArgType::kText)},
                    [log_file](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      const core::SystemLogEntry entry{
                          system_message_headline(args.text("level"), args.text("message")), args.text("stack"),
                          args.text("component"), false, {}};
                      log_failure("log_system_message", core::add_system_log_entry(log_file(), entry));
                      return json(nullptr);
                    });
}

}  // namespace tavrix::shell
