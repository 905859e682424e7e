// Project import: a ZIP package unpacked into the projects root under its root folder, with its
// database put where the project switch finds it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"
#include "project/folder_commands.h"
#include "project/import_dialog.h"

namespace tavrix::core { class EventSink; }

namespace tavrix::project {

inline constexpr const char* kImportTitle = "프로젝트 백업 파일 가져오기";
inline constexpr const char* kZipMissingText = "Zip file does not exist";
inline constexpr const char* kZipOpenFailedText = "Failed to open zip: ";
inline constexpr const char* kZipInvalidText = "Invalid zip archive: ";
inline constexpr const char* kNoRootText = "Could not identify project folder structure in ZIP";
inline constexpr const char* kBadRootText = "Project folder name is empty or invalid";
inline constexpr const char* kDbCreateFailedText = "Failed to create DB file: ";
inline constexpr const char* kDbExtractFailedText = "Failed to extract DB: ";
inline constexpr const char* kFileExtractFailedText = "Failed to extract file: ";
// "Failed to create file {}: {}"
std::string file_create_failed_text(const std::string& path, const std::string& reason);
// The package carries a database for the project whose database the pool serves right now.
inline constexpr const char* kOpenDatabaseText =
    "The database of the open project cannot be replaced; open another project first";
inline constexpr const char* kTooManyEntriesText = "The ZIP archive holds more entries than allowed: ";
inline constexpr const char* kTooLargeText = "The ZIP archive unpacks to more bytes than allowed: ";
// Whole percent of the package's bytes unpacked so far, sent when it grows.
inline constexpr const char* kImportProgressEvent = "project-import-progress";

// Bounds against packages built to fill the disk or exhaust the file system.
struct ImportLimits {
  std::uint64_t max_entries = 100'000;
  std::uint64_t max_total_bytes = 16ull << 30;
};

struct ImportRequest {
  std::optional<std::string> file_path;  // nullopt: ask with the open dialog
  bool overwrite = false;
};

struct ImportOutcome {
  enum class State { kCanceled, kExists, kImported };
  State state = State::kCanceled;
  std::string project_name;           // the package's root folder
  std::filesystem::path project_path;  // kImported: the project folder
  std::filesystem::path package;       // kExists: the package to import again with overwrite
};

// The root folder of a package from its entry names in archive order ("\" read as "/"): the
// folder of the first ".../_backup_meta.json", else the first name's text up to its first "/".
// nullopt when none can be found; the text may still be empty or not one plain folder name.
std::optional<std::string> package_root(const std::vector<std::string>& names);

// Where a project file entry goes inside the project folder; nullopt when it is skipped (the
// metadata, folder entries, "db/...", names that are absolute or are not plain components).
std::optional<std::filesystem::path> project_entry_target(std::string name, const std::string& root);

Result<ImportOutcome> import_project(OpenDialog& dialog, const ImportRequest& request, const ProjectFolders& folders,
                                     core::EventSink& events, const ImportLimits& limits = {});

}  // namespace tavrix::project
