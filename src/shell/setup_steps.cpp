/*
 * Clears leftover update files and derives the start-up database path from a remembered project
 * path. A remembered text passes through project_folder_name, and the first source that yields a
 * usable name decides. Errors in clean-up or in writing back the restored text do not stop
 * start-up.
 */
#include "shell/setup_steps.h"

#include <fstream>
#include <system_error>

#include "core/file_read.h"
#include "core/logging.h"
#include "core/places.h"
#include "core/text.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

}  // namespace

void remove_leftover_update_folder(const fs::path& state_dir) {
  const fs::path folder = state_dir / kUpdateFolder;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return;
  core::logger(kShellLogTarget)
      ->info("[Startup] Found leftover update folder at {}, removing to save space...", folder.string());
  fs::remove_all(folder, ec);
  if (ec) core::logger(kShellLogTarget)->warn("[Startup] Cannot remove {}: {}", folder.string(), ec.message());
}

std::optional<std::string> project_folder_name(const std::string& remembered) {
  std::optional<std::string> last;
  for (const auto& part : fs::path(remembered)) {
    const std::string text = part.string();
    // The root and a trailing slash or dot are skipped, so "/srv/Plant7/." gives "Plant7", while
    // "Plant7/.." ends on ".." and gives nothing.
    if (text.empty() || text == "." || text == "/") continue;
    last = text;
  }
  if (!last || *last == "..") return std::nullopt;
  return last;
}

DatabaseChoice choose_startup_database(const fs::path& app_data, const std::optional<fs::path>& product) {
  auto choice_for = [&](const std::string& name) {
    return DatabaseChoice{app_data / "data" / name / "scada.db", name, false};
  };
  const fs::path local = app_data / kLastProjectFile;
  if (auto text = core::read_file_trimmed(local)) {
    // A file whose text yields no name counts like a missing one, and the search goes on to the
    // product folder.
    if (auto name = project_folder_name(*text)) return choice_for(*name);
  }
  if (product) {
    if (auto text = core::read_file_trimmed(*product / kLastProjectFile)) {
      if (auto name = project_folder_name(*text)) {
        std::error_code ec;
        fs::create_directories(app_data, ec);
        // The whole trimmed text is written back, not just the name, so the next start finds it
        // locally.
        std::ofstream(local, std::ios::binary | std::ios::trunc) << *text;
        core::console_line(kRestoredLastProjectLine + *text);
        DatabaseChoice choice = choice_for(*name);
        choice.restored_from_documents = true;
        return choice;
      }
    }
  }
  return choice_for(core::kDefaultProject);
}

}  // namespace tavrix::shell
