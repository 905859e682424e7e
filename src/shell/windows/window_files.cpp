/*
 * Keeps window preferences as one JSON file per user and reads the project text left for the
 * viewer window. Reading and writing take their path from the same function, so an id refused for
 * one is refused for the other. A failed read falls back to the defaults, while a failed write is
 * logged and answered with false.
 */
#include "shell/windows/window_files.h"

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "core/text.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {

namespace fs = std::filesystem;

nlohmann::json default_window_prefs() { return {{"sidebar", true}, {"palette", true}}; }

std::optional<fs::path> window_prefs_file(const fs::path& folder, const std::optional<std::string>& user_id) {
  const std::string id = user_id && !user_id->empty() ? *user_id : kDefaultPrefsUser;
  // The id becomes part of a file name, so it is checked before the path is joined: "a/b" gives
  // nullopt, not a file in a subfolder.
  if (id.find('\\') != std::string::npos || id.find('/') != std::string::npos ||
      id.find("..") != std::string::npos || core::has_control_character(id))
    return std::nullopt;
  return folder / ("window-prefs-" + id + ".json");
}

nlohmann::json read_window_prefs(const fs::path& folder, const std::optional<std::string>& user_id) {
  const auto file = window_prefs_file(folder, user_id);
  if (!file) return default_window_prefs();
  const auto text = core::read_file_text(*file);
  if (!text) return default_window_prefs();
  auto parsed = core::json::parse_limited(*text);
  if (!parsed) {
    core::logger(kShellLogTarget)->debug("{}: {}", file->string(), parsed.error());
    return default_window_prefs();
  }
  return std::move(parsed).value();
}

bool write_window_prefs(const fs::path& folder, const std::optional<std::string>& user_id,
                        const nlohmann::json& prefs) {
  const auto file = window_prefs_file(folder, user_id);
  if (!file) return false;
  // The replace handler substitutes U+FFFD for invalid UTF-8 inside strings; the library's default
  // handler would throw from dump instead.
  const auto written = core::write_file_atomically(*file, prefs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!written) core::logger(kShellLogTarget)->warn("set_window_prefs: {}", written.error());
  return written.ok();
}

std::optional<std::string> read_viewer_handover(const fs::path& file) {
  auto text = core::read_file_text(file);
  if (!text || !core::is_valid_utf8(*text)) return std::nullopt;
  return text;
}

}  // namespace tavrix::shell
