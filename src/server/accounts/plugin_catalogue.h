// The protocol plug-in catalogue: eight fixed entries whose only kept state is the operator's
// "installed" mark, in plugins.json of the app data folder (the same for every project).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/result.h"

namespace tavrix::server::accounts {

inline constexpr const char* kPluginNotFoundText = "플러그인을 찾을 수 없습니다.";
inline constexpr const char* kPluginSaveFailedText = "저장 실패: ";
inline constexpr const char* kPluginCatalogueFile = "plugins.json";

struct PluginConfig {
  std::string id;
  std::string name;
  bool installed = false;
  std::string desc;
  bool coming_soon = true;
  bool operator==(const PluginConfig&) const = default;
};

std::filesystem::path plugin_catalogue_path();  // app_data_dir()/data/plugins.json

// The eight entries in their fixed order with the saved marks applied; a missing or unusable
// file gives the defaults.
std::vector<PluginConfig> default_plugin_catalogue(const std::filesystem::path& file);
// The whole list, two-space indented, members in declaration order; replaced atomically.
Status save_plugin_catalogue(const std::filesystem::path& file, const std::vector<PluginConfig>& list);

}  // namespace tavrix::server::accounts
