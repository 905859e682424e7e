// The project switch: records the chosen project folder, opens (or creates) its database and
// swaps it into the shared pool, then reloads TagCache from it.
#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "core/result.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::project {

inline constexpr const char* kConfiguredText = "Project configured: ";
// The reply for a path holding a control character (a NUL, a line end); nothing changes.
inline constexpr const char* kInvalidProjectPathText = "Invalid project path: it holds a control character";
// The reply when the new database cannot be opened; the old project stays open.
inline constexpr const char* kOpenFailedText = "Failed to open the project database at ";

// The log lines of the switch ("{}" filled in order).
inline constexpr const char* kAlreadyPointingLog = "[configure_project] DB already pointing to correct path: {}";
inline constexpr const char* kSwitchingLog = "[configure_project] Switching DB from '{}' to '{}'";
inline constexpr const char* kInitFailedLog = "[configure_project] ❌ Failed to init DB at {}: {}";
inline constexpr const char* kHotSwappedLog = "[configure_project] ✅ DB Pool hot-swapped to: {}";
inline constexpr const char* kTagQueryFailedLog = "[configure_project] Failed to query tags from new database";
inline constexpr const char* kTagsLoadedLog = "[configure_project] Loaded {} tags from database into TagCache";

// The database file of a project folder: app data/data/<last component>/scada.db.
std::filesystem::path database_path_for(const std::string& project_path);

// One switch at a time for the whole process: TAVRIX_DB_PATH and the pointer files are one per
// process, and two interleaved switches could leave the pointer naming one project while the pool
// serves the other. The folder rename takes the same lock while it moves an open project.
class ProjectSwitch {
 public:
  ProjectSwitch(database::SwappableDbPool& pool, core::TagCache& tag_cache) : pool_(pool), tag_cache_(tag_cache) {}

  // POST /api/configure-project. An absent or empty path changes nothing. The answer is the
  // reply message; an error keeps the previous project (pointer, TAVRIX_DB_PATH, pool and cache).
  // A path with a control character is refused before anything is written.
  Result<std::string> configure(const std::optional<std::string>& path);

  // Held by whoever changes which database the pool serves.
  static std::unique_lock<std::mutex> hold();

  // With hold() taken: points TAVRIX_DB_PATH at `db_path`, opens it, swaps it in and reloads
  // TagCache. On failure the variable is put back and the old pool keeps serving.
  Status open_and_swap(const std::string& db_path);

 private:
  void reload_tag_cache(const std::string& db_path);

  database::SwappableDbPool& pool_;
  core::TagCache& tag_cache_;
};

}  // namespace tavrix::project
