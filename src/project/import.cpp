#include "project/import.h"

#include <zip.h>

#include <memory>
#include <system_error>

#include "core/db_path.h"
#include "core/event_sink.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/zip_error_text.h"
#include "project/backup.h"
#include "project/file_tree.h"
#include "project/import_entry_reader.h"
#include "project/project_log.h"
#include "project/project_switch.h"

namespace tavrix::project {
namespace {

constexpr std::string_view kMetaSuffix = "_backup_meta.json";
constexpr std::string_view kDbSuffix = "/db/scada.db";

struct ZipCloser {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

std::string forward_slashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

bool is_database_entry(std::string_view name) { return name == kDatabaseEntry || name.ends_with(kDbSuffix); }

// The file could not be read at all, as against a file that is not a ZIP archive.
bool is_open_error(int code) {
  return code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_MEMORY;
}

class ProgressReporter {
 public:
  ProgressReporter(core::EventSink& events, std::uint64_t total) : events_(events), total_(total) {}
  void advance(std::uint64_t bytes) {
    done_ += bytes;
    if (total_ == 0) return;
    const int percent = static_cast<int>(done_ * 100 / total_);
    if (percent <= last_) return;
    last_ = percent;
    events_.emit(kImportProgressEvent, std::to_string(percent));
  }

 private:
  core::EventSink& events_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  int last_ = -1;
};

struct ProgressStep {
  ProgressReporter& progress;
  std::uint64_t bytes;
  ~ProgressStep() { progress.advance(bytes); }
};

struct WriteFailure {
  bool creating = false;  // the file could not be created (else: the entry could not be copied)
  std::string reason;
};

// The entry goes to a temporary file beside `target` that then replaces it: a link at the target
// is replaced rather than followed, and a failed read leaves the old file whole.
std::optional<WriteFailure> extract_to(zip_t* zip, zip_uint64_t index, const fs::path& target, bool sync) {
  auto writer = core::AtomicFileWriter::open(target);
  if (!writer) return WriteFailure{true, writer.error()};
  Status copied = read_zip_entry(zip, index, [&writer](std::string_view piece) { return writer->write(piece); });
  if (copied) copied = writer->close(sync);
  if (!copied) return WriteFailure{false, copied.error()};
  if (Status replaced = writer->replace_target(); !replaced) return WriteFailure{true, replaced.error()};
  return std::nullopt;
}

bool is_open_database(const fs::path& db) {
  const std::optional<std::string> open = core::db_path_get();
  return open && !open->empty() && same_path(*open, db);
}

// The pool's own database is never replaced: its connections would go on with the old file's
// pages in their caches and -wal, and the next checkpoint would write them into the new one.
std::optional<WriteFailure> extract_database(zip_t* zip, zip_uint64_t index, const fs::path& db) {
  const auto held = ProjectSwitch::hold();  // no switch opens it while it is being replaced
  if (is_open_database(db)) return WriteFailure{false, kOpenDatabaseText};
  // A -wal left by the database being replaced would be replayed into the new file.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ec;
    fs::remove(db.string() + suffix, ec);
    if (ec) return WriteFailure{true, ec.message()};
  }
  return extract_to(zip, index, db, true);
}

// Creates the folders of `relative` below `target` one at a time. false when one of them is a
// link: writing through it could land anywhere.
Result<bool> make_parent_folders(const fs::path& target, const fs::path& relative) {
  fs::path folder = target;
  const fs::path parents = relative.parent_path();
  for (const fs::path& part : parents) {
    folder /= part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_symlink(status)) return false;
    if (fs::is_directory(status)) continue;
    if (fs::exists(status)) return make_error(std::make_error_code(std::errc::not_a_directory).message());
    fs::create_directory(folder, ec);
    if (ec) return make_error(ec.message());
  }
  return true;
}

}  // namespace

std::string file_create_failed_text(const std::string& path, const std::string& reason) {
  return "Failed to create file " + path + ": " + reason;
}

std::optional<std::string> package_root(const std::vector<std::string>& names) {
  for (const std::string& raw : names) {
    const std::string name = forward_slashes(raw);
    if (name == kMetaSuffix) return std::string();
    if (name.ends_with("/" + std::string(kMetaSuffix))) return name.substr(0, name.size() - kMetaSuffix.size() - 1);
  }
  if (names.empty()) return std::nullopt;
  const std::string first = forward_slashes(names.front());
  const auto slash = first.find('/');
  if (slash == std::string::npos) return std::nullopt;
  return first.substr(0, slash);
}

std::optional<fs::path> project_entry_target(std::string name, const std::string& root) {
  name = forward_slashes(std::move(name));
  if (name.ends_with(kMetaSuffix) || is_database_entry(name)) return std::nullopt;
  // Only the root folder itself is dropped: "Plantation/x" does not begin with the folder "Plant".
  if (name.starts_with(root + "/")) name.erase(0, root.size() + 1);
  if (name.empty() || name.ends_with('/') || name.starts_with("db/") || name.starts_with('/')) return std::nullopt;
  fs::path relative;
  std::string_view rest = name;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (!is_normal_component(part)) return std::nullopt;
    relative /= std::string(part);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return relative;
}

Result<ImportOutcome> import_project(OpenDialog& dialog, const ImportRequest& request, const ProjectFolders& folders,
                                     core::EventSink& events, const ImportLimits& limits) {
  fs::path package;
  if (request.file_path) {
    package = *request.file_path;
  } else {
    std::optional<fs::path> chosen =
        dialog.ask_open_file(SaveDialogRequest{kImportTitle, "", kZipFilterName, {kZipExtension}});
    if (!chosen) return ImportOutcome{};
    package = std::move(*chosen);
  }
  std::error_code ec;
  if (package.empty() || !fs::exists(package, ec)) return make_error(kZipMissingText);

  int open_error = 0;
  ZipArchive zip(zip_open(package.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &open_error));
  if (!zip) {
    return make_error((is_open_error(open_error) ? kZipOpenFailedText : kZipInvalidText) +
                      core::zip_error_text(open_error));
  }

  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  if (count < 0) return make_error(kZipInvalidText + std::string(zip_strerror(zip.get())));
  if (static_cast<std::uint64_t>(count) > limits.max_entries)
    return make_error(kTooManyEntriesText + std::to_string(count));

  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  std::uint64_t total_bytes = 0;
  bool has_database = false;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
      return make_error(kZipInvalidText + std::string(zip_strerror(zip.get())));
    names.push_back(forward_slashes(stat.name));
    // Declared sizes bound what is written: the reader refuses an entry that holds more.
    total_bytes += stat.size;
    if (total_bytes > limits.max_total_bytes || total_bytes < stat.size)
      return make_error(kTooLargeText + std::to_string(limits.max_total_bytes));
    const std::string& name = names.back();
    has_database = has_database || (!name.ends_with(kMetaSuffix) && is_database_entry(name));
  }

  const std::optional<std::string> root = package_root(names);
  if (!root) return make_error(kNoRootText);
  if (!is_normal_component(*root)) return make_error(kBadRootText);

  const fs::path target = folders.root / *root;
  if (fs::exists(target, ec) && !request.overwrite) {
    return ImportOutcome{ImportOutcome::State::kExists, *root, {}, package};
  }
  const fs::path db_folder = folders.data_root / *root;
  const fs::path db = db_folder / "scada.db";
  // Refused before anything is written, not halfway through.
  if (has_database && is_open_database(db)) return make_error(kOpenDatabaseText);

  fs::create_directories(target, ec);
  if (ec) core::logger(kProjectLogTarget)->debug("Cannot create {}: {}", target.string(), ec.message());
  fs::create_directories(db_folder, ec);
  if (ec) core::logger(kProjectLogTarget)->debug("Cannot create {}: {}", db_folder.string(), ec.message());

  ProgressReporter progress(events, total_bytes);
  for (zip_uint64_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(zip.get(), i, 0, &stat);
    // Counted when the entry is done with, whichever way that goes.
    const ProgressStep step{progress, stat.size};
    if (name.ends_with(kMetaSuffix)) continue;
    if (is_database_entry(name)) {
      if (auto failed = extract_database(zip.get(), i, db)) {
        return make_error((failed->creating ? kDbCreateFailedText : kDbExtractFailedText) + failed->reason);
      }
      continue;
    }
    const std::optional<fs::path> relative = project_entry_target(name, *root);
    if (!relative) {
      core::logger(kProjectLogTarget)->debug("Import skips entry {}", name);
      continue;
    }
    const fs::path file = target / *relative;
    Result<bool> inside = make_parent_folders(target, *relative);
    if (!inside) return make_error(file_create_failed_text(file.string(), inside.error()));
    if (!*inside) {
      core::logger(kProjectLogTarget)->warn("Import skips entry {}: a folder on its way is a link", name);
      continue;
    }
    if (auto failed = extract_to(zip.get(), i, file, false)) {
      return make_error(failed->creating ? file_create_failed_text(file.string(), failed->reason)
                                         : kFileExtractFailedText + failed->reason);
    }
  }
  core::logger(kProjectLogTarget)->info("Imported {} into {}", package.string(), target.string());
  return ImportOutcome{ImportOutcome::State::kImported, *root, target, {}};
}

}  // namespace tavrix::project
