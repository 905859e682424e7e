// Project folders under the projects root: listing, creating, deleting, renaming, and the
// project files inside a folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "database/records/reply_records.h"

namespace tavrix::project {

class ProjectSwitch;

inline constexpr const char* kNoProjectNameText = "No project name";
inline constexpr const char* kDirectoryMissingText = "Directory does not exist";
inline constexpr const char* kRenameSourceMissingText = "원본 프로젝트 폴더를 찾을 수 없습니다.";
inline constexpr const char* kRenameTargetExistsText = "동일한 이름의 프로젝트 폴더가 이미 존재합니다.";
// A project name that is not one plain folder name ("..", "a/b").
inline constexpr const char* kInvalidProjectNameText = "Invalid project name";
// delete and rename act only on folders directly inside the projects root.
inline constexpr const char* kNotAProjectFolderText = "Not a project folder in the projects root";
// The renamed project's database cannot move: another database already has the new name.
inline constexpr const char* kDatabaseNameTakenText = "A project database of the new name already exists";

inline constexpr const char* kProjectIdPrefix = "local_";
inline constexpr const char* kDescriptorExtension = ".proj";

// Where the folder commands work: the projects root and the folder of the project databases.
struct ProjectFolders {
  std::filesystem::path root;       // core::projects_root()
  std::filesystem::path data_root;  // core::app_data_dir() / "data"
  static ProjectFolders current();
};

std::vector<database::records::ProjectListEntry> list_projects(const std::filesystem::path& root);
Result<std::filesystem::path> create_project_folder(const ProjectFolders& folders, const std::string& name);
Status delete_project_folder(const ProjectFolders& folders, const std::string& project_path);

struct RenameRequest {
  std::string old_name;
  std::string new_name;
  std::optional<std::string> old_path;
};
struct RenameOutcome {
  bool renamed = false;  // false: nothing to do
  std::filesystem::path new_path;
  std::string new_id;
};
// Moves the folder into the projects root under the new name, renames its descriptor, and moves
// the project's database with it. When the pool serves that database it follows through
// `project_switch`, and ".last_project" follows when it names the old folder.
Result<RenameOutcome> rename_project_folder(const ProjectFolders& folders, const RenameRequest& request,
                                            ProjectSwitch& project_switch);

// nullopt when the file cannot be read as text or the name is not one plain file name.
std::optional<std::string> read_project_file(const std::string& project_path, const std::string& filename);
// A descriptor (".proj") replaces every other descriptor of the folder.
bool write_project_file(const std::string& project_path, const std::string& filename, const std::string& data);

}  // namespace tavrix::project
