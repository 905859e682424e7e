/*
 * Finds the brand text by trying branding files in a fixed order and taking the first usable one.
 * A file that is missing, malformed, disabled or without a usable name counts as no answer, so the
 * search moves on to the next and ends at the default.
 */
#include "shell/windows/brand_name.h"

#include <system_error>
#include <vector>

#include "core/file_read.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> brand_from(const fs::path& file) {
  const auto text = core::read_file_text(file);
  if (!text) return std::nullopt;
  auto parsed = core::json::parse_limited(*text);
  if (!parsed) {
    core::logger(kShellLogTarget)->debug("{}: {}", file.string(), parsed.error());
    return std::nullopt;
  }
  const auto& config = *parsed;
  if (!config.is_object()) return std::nullopt;
  const auto enabled = config.find("enabled");
  // The type is tested before the value is read, so 1 or "true" counts as not enabled instead of
  // raising a JSON type error.
  if (enabled == config.end() || !enabled->is_boolean() || !enabled->get<bool>()) return std::nullopt;
  const auto brand = config.find("brandName");
  if (brand == config.end() || !brand->is_string()) return std::nullopt;
  std::string name = brand->get<std::string>();
  // The default name counts as no answer, so a later candidate can still supply a different brand.
  if (name.empty() || name == kDefaultBrandName) return std::nullopt;
  return name;
}

}  // namespace

BrandFolders current_brand_folders() {
  BrandFolders folders;
  std::error_code ec;
  // On Linux this link points to the running binary, whatever the working folder is.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.executable_dir = exe.parent_path();
  const fs::path working = fs::current_path(ec);
  if (!ec) folders.working_dir = working;
  return folders;
}

std::string brand_name(const BrandFolders& folders) {
  std::vector<fs::path> candidates;
  if (folders.executable_dir) candidates.push_back(*folders.executable_dir / kBrandingFileName);
  candidates.push_back(folders.working_dir.value_or(fs::path()) / "dist_ui" / kBrandingFileName);
  if (folders.executable_dir) candidates.push_back(*folders.executable_dir / "_up_" / kBrandingFileName);
  for (const auto& file : candidates)
    if (auto name = brand_from(file)) return *name;
  return kDefaultBrandName;
}

}  // namespace tavrix::shell
