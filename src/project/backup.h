// Project backup: the project folder's files, optionally a snapshot of its database, and a
// metadata entry, written as one ZIP package to a place chosen in a save dialog.
#pragma once
#include <filesystem>
#include <string>

#include "core/result.h"
#include "project/save_dialog.h"

namespace tavrix::core { class EventSink; }

namespace tavrix::project {

inline constexpr const char* kBackupTitle = "프로젝트 백업 저장";
inline constexpr const char* kBackupSuffix = "_Backup";
inline constexpr const char* kFullBackupSuffix = "_FullBackup";
inline constexpr const char* kZipFilterName = "ZIP Archives";
inline constexpr const char* kZipExtension = "zip";
inline constexpr const char* kProjectMissingText = "Project directory does not exist";

inline constexpr const char* kBackupMetaName = "_backup_meta.json";
inline constexpr const char* kDatabaseEntry = "db/scada.db";
// Whole percent of the package written so far, sent when it grows.
inline constexpr const char* kBackupProgressEvent = "project-backup-progress";

struct BackupRequest {
  std::string project_path;
  std::string project_name;
  bool include_db = false;
};

struct BackupOutcome {
  bool canceled = true;
  std::filesystem::path package;
};

// The package entries are the folder's files under its last path component, then root/db/scada.db
// (a consistent snapshot of the project's database, when asked for and present), then
// root/_backup_meta.json. An error is the text the caller shows.
// A consistent copy of the SQLite database `from` (which may be open and written elsewhere) in `to`.
Status snapshot_database(const std::filesystem::path& from, const std::filesystem::path& to);

Result<BackupOutcome> backup_project(SaveDialog& dialog, const BackupRequest& request, core::EventSink& events);

}  // namespace tavrix::project
