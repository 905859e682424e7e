// The start-up steps that prepare files before the database opens: the leftover update folder
// and the choice of the project database from ".last_project".
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tavrix::shell {

inline constexpr const char* kUpdateFolder = "_up_";
inline constexpr const char* kLastProjectFile = ".last_project";
inline constexpr const char* kRestoredLastProjectLine = "[Startup] Restored .last_project from Documents backup: ";

// Removes <state_dir>/_up_ with everything in it when present; failures are logged only.
void remove_leftover_update_folder(const std::filesystem::path& state_dir);

// The folder name a remembered project path stands for: its last component, trailing "/" and
// "." ignored; nullopt for a blank text, a root, or one that ends in "..".
std::optional<std::string> project_folder_name(const std::string& remembered);

struct DatabaseChoice {
  std::filesystem::path database;   // <app_data>/data/<name>/scada.db
  std::string project_name;         // the folder name, "default_project" by default
  bool restored_from_documents = false;
};

// ".last_project" in the application data folder, else its copy in Documents/Tavrix (which is
// then written back to the application data folder, with the line above printed once), else
// the default project. Only the last component of the remembered path matters.
DatabaseChoice choose_startup_database(const std::filesystem::path& app_data,
                                       const std::optional<std::filesystem::path>& product);

}  // namespace tavrix::shell
