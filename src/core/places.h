// Where Tavrix keeps its files. Every path comes from here, resolved from HOME and the XDG
// variables at each call, so tests point everything at a temporary folder.
#pragma once
#include <filesystem>
#include <optional>

namespace tavrix::core {

namespace fs = std::filesystem;

inline constexpr const char* kAppIdentifier = "com.tavrix.scada";
inline constexpr const char* kProductFolder = "Tavrix";
inline constexpr const char* kDefaultProject = "default_project";

// The user's Documents folder: the XDG documents dir, else $HOME/Documents; nullopt without HOME.
std::optional<fs::path> documents_dir();
// Documents/Tavrix (product folder), nullopt when Documents cannot be resolved.
std::optional<fs::path> product_dir();
// $XDG_DATA_HOME (default ~/.local/share) + "/com.tavrix.scada".
fs::path app_data_dir();
// $XDG_STATE_HOME (default ~/.local/state) + "/com.tavrix.scada".
fs::path app_state_dir();

// Creates Documents/Tavrix/{logs,data,projects,history}; returns false when Documents is unknown.
bool ensure_product_folders();

// The current project's folder name: ".last_project" in the app data folder when present and not
// empty (restored from the copy in the product folder when missing), else "default_project".
std::string current_project_name();
// The current project's folder, as the alarm and logic engines find it on every pass: the path in
// ".last_project" (trimmed) when present and not blank, else app_data_dir()/projects/default_project.
fs::path current_project_dir();
// app_data_dir()/data/<project>/scada.db for the given project folder name.
fs::path project_database_path(const std::string& project_name);

}  // namespace tavrix::core
