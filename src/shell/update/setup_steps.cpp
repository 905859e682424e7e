/*
 * Deletes the update folder under the state directory at start-up, if there is one, so that
 * packages left by an interrupted update do not pile up.
 */
#include "shell/update/setup_steps.h"

#include <system_error>

#include "core/logging.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {

namespace fs = std::filesystem;

void remove_leftover_update_folder(const fs::path& state_dir) {
  const fs::path folder = state_dir / kUpdateFolder;
  std::error_code ec;
  // An error while looking also ends here, without a log line.
  if (!fs::exists(folder, ec)) return;
  core::logger(kShellLogTarget)
      ->info("[Startup] Found leftover update folder at {}, removing to save space...", folder.string());
  fs::remove_all(folder, ec);
  if (ec) core::logger(kShellLogTarget)->warn("[Startup] Cannot remove {}: {}", folder.string(), ec.message());
}

}  // namespace tavrix::shell
