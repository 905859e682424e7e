// The project database schema: the nine tables, the administrator seed and the migrations to
// schema version 2, run at every open.
#pragma once
#include <optional>
#include <string>

#include "core/result.h"
#include "database/pool.h"

namespace tavrix::database {

inline constexpr int kSchemaVersion = 2;
inline constexpr const char* kAdminUser = "admin";
inline constexpr const char* kAdminRole = R"({"monitoring":true,"control":true,"admin":true})";
inline constexpr const char* kMigrationV1Line = "[DB Migration] Applied V0→V1 schema migration (tag columns)";
inline constexpr const char* kMigrationV2Line = "[DB Migration] Applied V1→V2 schema migration (priority column)";
// Part of the refusal of a file written by a newer program; start-up looks for it to fall back
// to the default project.
inline constexpr const char* kNewerSchemaText = ", newer than the supported version ";
inline constexpr const char* kLegacyHistoryLine = "Migrating legacy tag_history table to tag_history_legacy...";

// The stored version text as read by the migrations: a strict signed 32-bit integer, else 0.
int schema_version_from_text(const std::optional<std::string>& text);

// Creates what is missing and migrates; only a failure of the table creation is an error, and
// a file whose stored version is newer than this program's is refused before anything changes.
Status prepare_schema(const Pool& pool);

}  // namespace tavrix::database
