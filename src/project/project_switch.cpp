#include "project/project_switch.h"

#include "core/db_path.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "core/tag_cache.h"
#include "core/text.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "project/project_log.h"

namespace tavrix::project {
namespace {


// The value column is text; a number stored by a foreign writer reads as its own value.
std::optional<double> parse_value(const database::Value& value) {
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  if (const auto* text = std::get_if<std::string>(&value)) return core::parse_f64(*text);
  return std::nullopt;
}

}  // namespace

std::filesystem::path database_path_for(const std::string& project_path) {
  return core::project_database_path(core::project_folder_name(project_path));
}

std::unique_lock<std::mutex> ProjectSwitch::hold() {
  static std::mutex switch_mutex;
  return std::unique_lock<std::mutex>(switch_mutex);
}

Result<std::string> ProjectSwitch::configure(const std::optional<std::string>& path) {
  const std::string received = path.value_or("");
  const std::string reply = kConfiguredText + received;
  if (received.empty()) return reply;
  if (core::has_control_character(received)) return make_error(kInvalidProjectPathText);

  auto lock = hold();
  const std::string db_path = database_path_for(received).string();
  if (core::db_path_get().value_or("") == db_path) {
    log()->info(kAlreadyPointingLog, db_path);
  } else {
    // The database opens before the pointer moves, so a failed open leaves every reader of the
    // pointer (start-up, the alarm and logic engines) on the project that is still served.
    if (Status opened = open_and_swap(db_path); !opened) return make_error(opened.error());
  }
  // Two folders of one name share a database, so the pointer is written even when the database
  // stays: the engines read the folder itself.
  if (Status recorded = core::record_current_project(received); !recorded) {
    log()->warn("[configure_project] Cannot record the current project: {}", recorded.error());
  }
  return reply;
}

Status ProjectSwitch::open_and_swap(const std::string& db_path) {
  const std::optional<std::string> previous = core::db_path_get();
  log()->info(kSwitchingLog, previous.value_or(""), db_path);
  core::db_path_set(db_path);
  auto opened = database::init_database();
  if (!opened) {
    log()->error(kInitFailedLog, db_path, opened.error());
    if (previous) {
      core::db_path_set(*previous);
    } else {
      core::db_path_clear();
    }
    return make_error(kOpenFailedText + db_path + ": " + opened.error());
  }
  pool_.swap(*opened);
  log()->info(kHotSwappedLog, db_path);
  reload_tag_cache(db_path);
  return {};
}

void ProjectSwitch::reload_tag_cache(const std::string& db_path) {
  // Through the new pool's own handle: no read guard is held while the cache lock is taken.
  const database::Pool pool = pool_.read_pool().pool();
  if (pool.path() != db_path) return;  // cannot happen while the switch lock is held
  auto rows = pool.query("SELECT id, value FROM tags");
  if (!rows) {
    log()->warn(kTagQueryFailedLog);
    return;
  }
  core::TagCache::Map values;
  for (const auto& row : *rows) {
    if (row.size() < 2) continue;
    const auto* id = std::get_if<std::string>(&row[0]);
    if (id == nullptr) continue;
    if (auto value = parse_value(row[1])) values[*id] = *value;
  }
  const std::size_t loaded = values.size();
  tag_cache_.replace_all(std::move(values));
  log()->info(kTagsLoadedLog, loaded);
}

}  // namespace tavrix::project
