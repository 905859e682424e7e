// Where Tavrix keeps its files. Every path comes from here, resolved from HOME and the XDG
// variables at each call, so tests point everything at a temporary folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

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

inline constexpr const char* kLastProjectFile = ".last_project";

// Documents/Tavrix/projects, or Tavrix/projects under the working folder when Documents is unknown.
fs::path projects_root();

// The database folder of a project folder: the last component of its path, trailing separators
// ignored; "default_project" when there is none ("/", "", a path ending in "." or "..") or it is
// not valid UTF-8.
std::string project_folder_name(std::string_view project_path);

// The text of ".last_project" in the app data folder, trimmed; nullopt when missing or blank.
std::optional<std::string> recorded_project_path();
// Writes the project folder path, as given, to ".last_project" in the app data folder and to its
// copy in the product folder (each replaced whole, crash-safe). The first failure is returned;
// the other file is still written.
Status record_current_project(const std::string& project_path);

inline constexpr const char* kRestoredLastProjectLine = "[Startup] Restored .last_project from Documents backup: ";

// The folder name a remembered project path stands for at start-up: its last component, trailing
// "/" and "." ignored; nullopt for a blank text, a root, or one that ends in "..".
std::optional<std::string> remembered_project_folder(const std::string& remembered);

struct DatabaseChoice {
  fs::path database;         // <app_data>/data/<name>/scada.db
  std::string project_name;  // the folder name, "default_project" by default
  bool restored_from_documents = false;
};

// The project database start-up opens: ".last_project" in the application data folder, else its
// copy in the product folder (written back, trimmed, to the application data folder with
// kRestoredLastProjectLine printed once; a failed write is logged and the copy still counts),
// else the default project. Only remembered_project_folder() of the remembered path matters.
DatabaseChoice choose_startup_database(const fs::path& app_data, const std::optional<fs::path>& product);
// The current project's database folder name, as start-up chooses it from app_data_dir() and
// product_dir().
std::string current_project_name();
// The current project's folder, as the alarm and logic engines find it on every pass: the path in
// ".last_project" (trimmed) when present and not blank, else app_data_dir()/projects/default_project.
fs::path current_project_dir();
// app_data_dir()/data/<project>/scada.db for the given project folder name.
fs::path project_database_path(const std::string& project_name);

}  // namespace tavrix::core
