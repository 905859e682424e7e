// What the maintenance routes do to the open database and the project files they serve.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace tavrix::database { class Pool; }

namespace tavrix::project {

inline constexpr const char* kMissingNameText = "Missing 'name' parameter";
inline constexpr const char* kFileTypeNotAllowedText = "File type not allowed";
inline constexpr const char* kFileNotFoundText = "File not found: ";  // + the file name tried
inline constexpr const char* kHistoryCleanedText = "History cleaned successfully";
inline constexpr const char* kHistoryCleanFailedText = "History clean-up failed: ";  // + the errors
inline constexpr const char* kVacuumDoneText = "데이터베이스 최적화가 완료되었습니다.";
inline constexpr const char* kVacuumFailedText = "최적화 실패: ";  // + the database error
inline constexpr const char* kConnectionsClosedText = "Database connections closed";

// The text of a project file served over HTTP: the name's last component (after '/' or '\'),
// read in `folder`, when its extension is one of the project file types. "config.scf" holds the
// settings with the device tokens in clear, so it is served only when `with_settings`.
Result<std::string> read_served_project_file(const std::optional<std::string>& name, const std::filesystem::path& folder,
                                             bool with_settings = true);

// Empties every history table, alarm_history and audit_log, then compacts the file. Every
// statement runs; the failures are joined into the error.
Status clean_history(const database::Pool& pool);
Status vacuum_database(const database::Pool& pool);

}  // namespace tavrix::project
