// The brand text every window title begins with. A branding file may rename the product; it is
// looked up again at every use, so a file placed while the application runs applies to the next
// title.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::shell {

inline constexpr const char* kDefaultBrandName = "Tavrix";
inline constexpr const char* kBrandingFileName = "odm_config.json";
inline constexpr std::string_view kMonitoringTitleSuffix = " (감시모드)";
inline constexpr std::string_view kEditTitleSuffix = " (편집모드)";

// The folders the branding file is looked for in; nullopt when the platform cannot tell.
struct BrandFolders {
  std::optional<std::filesystem::path> executable_dir;
  std::optional<std::filesystem::path> working_dir;
};

// The running executable's folder and the working folder.
BrandFolders current_brand_folders();

// The first of <executable>/odm_config.json, <working>/dist_ui/odm_config.json (relative
// "dist_ui/odm_config.json" when the working folder is unknown) and <executable>/_up_/odm_config.json
// that parses, has enabled exactly true and a brandName text neither empty nor "Tavrix"; else
// "Tavrix". A candidate under an unknown executable folder is skipped.
std::string brand_name(const BrandFolders& folders);

}  // namespace tavrix::shell
