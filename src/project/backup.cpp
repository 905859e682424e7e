#include "project/backup.h"

#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app_version.h"
#include "core/event_sink.h"
#include "core/logging.h"
#include "core/places.h"
#include "core/system_log.h"
#include "core/time_text.h"
#include "core/zip_error_text.h"
#include "project/file_tree.h"
#include "project/project_log.h"
#include "project/project_switch.h"

namespace tavrix::project {
namespace {

// A temporary file that is removed when it goes out of scope, whatever happened.
class ScopedFile {
 public:
  explicit ScopedFile(fs::path path) : path_(std::move(path)) {}
  ~ScopedFile() {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path snapshot_path_beside(const fs::path& package) {
  static std::atomic<unsigned> sequence{0};
  const fs::path folder = package.has_parent_path() ? package.parent_path() : fs::path(".");
  return folder / (".tavrix-db-snapshot-" + std::to_string(::getpid()) + "-" + std::to_string(++sequence));
}

std::string sqlite_text(sqlite3* db, int rc) { return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

}  // namespace

// The live database may be in WAL mode with pages still in its -wal file, and written while we
// read: a byte copy of the main file could hold half a transaction or miss committed ones. The
// online backup copies one read transaction's view of the whole database.
Status snapshot_database(const fs::path& from, const fs::path& to) {
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  auto close_both = [&] {
    sqlite3_close_v2(target);
    sqlite3_close_v2(source);
  };
  int rc = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = sqlite_text(source, rc);
    close_both();
    return make_error(text);
  }
  sqlite3_busy_timeout(source, 5000);
  rc = sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = sqlite_text(target, rc);
    close_both();
    return make_error(text);
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (backup == nullptr) {
    std::string text = sqlite3_errmsg(target);
    close_both();
    return make_error(text);
  }
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    std::string text = sqlite3_errstr(rc);
    close_both();
    return make_error(text);
  }
  close_both();
  return {};
}

namespace {

struct ProgressState {
  core::EventSink* events = nullptr;
  int last_percent = -1;
};

void report_progress(zip_t*, double done, void* state_ptr) {
  auto* state = static_cast<ProgressState*>(state_ptr);
  const int percent = static_cast<int>(done * 100.0);
  if (percent <= state->last_percent) return;
  state->last_percent = percent;
  state->events->emit(kBackupProgressEvent, std::to_string(percent));
}

// Adds one entry read from a file at close time; deflate at the default level.
Status add_file(zip_t* zip, const std::string& name, const fs::path& file) {
  zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
  if (source == nullptr) return make_error(zip_strerror(zip));
  const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
  if (index < 0) {
    zip_source_free(source);
    return make_error(zip_strerror(zip));
  }
  if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
    return make_error(zip_strerror(zip));
  }
  return {};
}

}  // namespace

Result<BackupOutcome> backup_project(SaveDialog& dialog, const BackupRequest& request, core::EventSink& events) {
  std::error_code ec;
  const fs::path project = request.project_path;
  if (request.project_path.empty() || !fs::is_directory(project, ec)) return make_error(kProjectMissingText);

  const std::string proposed =
      request.project_name + (request.include_db ? kFullBackupSuffix : kBackupSuffix) + "." + kZipExtension;
  const std::optional<fs::path> chosen =
      dialog.ask_save_file(SaveDialogRequest{kBackupTitle, proposed, kZipFilterName, {kZipExtension}});
  if (!chosen) return BackupOutcome{};
  const fs::path package = *chosen;
  if (package.empty() || !package.has_filename()) return make_error("Invalid backup file path");

  const std::string root = core::project_folder_name(request.project_path);

  int open_error = 0;
  zip_t* zip = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &open_error);
  if (zip == nullptr) return make_error(core::zip_error_text(open_error));
  auto fail = [&](const std::string& text) -> Result<BackupOutcome> {
    zip_discard(zip);
    return make_error(text);
  };

  // Depth-first in directory order; folder links are not followed (a loop, or files of another
  // place), file links are stored as the file they name.
  for (fs::recursive_directory_iterator it(project, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    // A package saved into the project folder itself is not packed into itself.
    if (same_path(it->path(), package)) continue;
    const std::string name = root + "/" + it->path().lexically_relative(project).generic_string();
    if (Status added = add_file(zip, name, it->path()); !added) return fail(added.error());
  }
  if (ec) return fail(ec.message());

  std::unique_ptr<ScopedFile> snapshot;
  if (request.include_db) {
    const fs::path db = database_path_for(request.project_path);
    if (fs::is_regular_file(db, ec)) {
      snapshot = std::make_unique<ScopedFile>(snapshot_path_beside(package));
      if (Status copied = snapshot_database(db, snapshot->path()); !copied) return fail(copied.error());
      if (Status added = add_file(zip, root + "/" + kDatabaseEntry, snapshot->path()); !added)
        return fail(added.error());
    }
  }

  nlohmann::ordered_json meta;
  meta["backupDate"] = core::local_time_text();
  meta["appVersion"] = core::kAppVersion;
  meta["projectName"] = request.project_name;
  meta["includesDb"] = request.include_db;
  const std::string meta_text = meta.dump(2);
  zip_source_t* meta_source = zip_source_buffer(zip, meta_text.data(), meta_text.size(), 0);
  if (meta_source == nullptr) return fail(zip_strerror(zip));
  const std::string meta_name = root + "/" + kBackupMetaName;
  const zip_int64_t meta_index = zip_file_add(zip, meta_name.c_str(), meta_source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
  if (meta_index < 0) {
    zip_source_free(meta_source);
    return fail(zip_strerror(zip));
  }
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(meta_index), ZIP_CM_DEFLATE, 0);

  // Everything is read and compressed here; libzip writes a temporary file and renames it over
  // the package, so a failure leaves no half-written package behind.
  ProgressState progress{&events};
  zip_register_progress_callback_with_state(zip, 0.01, report_progress, nullptr, &progress);
  if (zip_close(zip) != 0) return fail(zip_strerror(zip));
  core::logger(kProjectLogTarget)->info("Project {} backed up to {}", request.project_path, package.string());
  return BackupOutcome{false, package};
}

}  // namespace tavrix::project
