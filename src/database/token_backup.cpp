/*
 * Collects the non-blank tokens of a REST configuration array, seals each with protect_token and
 * writes them as numbered lines of one text file. The whole text is built first, so a failed seal
 * ends the call before the file is touched. With nothing to save, or no folder to save into, the
 * call succeeds and an earlier backup stays as it is.
 */
#include "database/token_backup.h"

#include <string>
#include <vector>

#include "core/file_write.h"
#include "core/places.h"
#include "core/text.h"
#include "core/time_text.h"
#include "database/token_protect.h"

namespace tavrix::database {

using json = nlohmann::json;

std::filesystem::path token_backup_path() {
  auto product = core::product_dir();
  if (!product) return {};
  return *product / "data" / kTokenBackupFile;
}

Status write_token_backup(const json& restapi_config) {
  if (!restapi_config.is_array()) return {};
  std::vector<std::string> tokens;
  for (const auto& element : restapi_config) {
    if (!element.is_object()) continue;
    auto it = element.find("token");
    if (it == element.end() || !it->is_string()) continue;
    const auto& token = it->get_ref<const std::string&>();
    if (!core::trim_unicode(token).empty()) tokens.push_back(token);
  }
  if (tokens.empty()) return {};
  const auto path = token_backup_path();
  if (path.empty()) return {};

  const std::string rule(36, '=');
  std::string text = rule + "\nTavrix REST API Token Backup\n" + rule + "\n\nSaved at: " + core::local_time_text() + "\n\n";
  // Numbers count the kept tokens, not the array's places: for tokens "", "a", "b" the file lists
  // "a" as Token [1].
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    auto sealed = protect_token(tokens[i]);
    // Without the key the token cannot be written safely; then the file is left as it was.
    if (!sealed) return make_error(sealed.error());
    text += "Token [" + std::to_string(i + 1) + "]: " + sealed.value() + "\n";
  }
  text += "\n* Keep this file secure. This token is required to authenticate API requests to Tavrix.";

  return core::write_file_atomically(path, text, core::kPrivateFileMode);
}

}  // namespace tavrix::database
