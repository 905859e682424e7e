/*
 * Sweeps each model's folder and removes or backs up day files, oldest first, while they are too
 * old or the folder's day files exceed the size limit. sweep_model resolves the settings,
 * day_files_of takes one snapshot of sizes and times, and remove_or_back_up handles one file at a
 * time. The running total links the steps: it falls only when a file is really gone, so a failure
 * makes the sweep go on to the next file.
 */
#include "engines/historian/retention.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "core/logging.h"
#include "engines/historian/history_rules.h"
#include "engines/log_target.h"

namespace tavrix::engines::historian {
namespace {

namespace fs = std::filesystem;
using database::records::HistoryModel;

constexpr std::uint64_t kBytesPerMb = 1024ull * 1024ull;
constexpr std::int64_t kSecondsPerDay = 86400;


struct DayFile {
  fs::path path;
  std::uint64_t bytes = 0;
  std::chrono::system_clock::time_point modified;
};

// Regular files only, as lstat sees them: a symbolic link is never counted or followed.
std::vector<DayFile> day_files_of(const fs::path& folder, const std::string& model_name) {
  std::vector<DayFile> files;
  std::error_code ec;
  // Not recursive, so files already moved into the backup folder below are neither counted nor
  // moved again. A folder that cannot be opened yields an empty list.
  fs::directory_iterator it(folder, ec);
  if (ec) return files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    if (!is_day_file_of(path.filename().string(), model_name)) continue;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto since_epoch = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    files.push_back({path, static_cast<std::uint64_t>(st.st_size),
                     std::chrono::system_clock::time_point(
                         std::chrono::duration_cast<std::chrono::system_clock::duration>(since_epoch))});
  }
  return files;
}

bool remove_or_back_up(const DayFile& file, const fs::path& folder, bool back_up) {
  std::error_code ec;
  if (back_up) {
    const fs::path backup = folder / kBackupFolder;
    fs::create_directories(backup, ec);
    // The outcome of creating the folder is dropped on purpose: if the folder is missing, the
    // rename fails and its error is the one reported.
    ec.clear();
    // A file of the same name already in the backup folder is replaced.
    fs::rename(file.path, backup / file.path.filename(), ec);
  } else {
    fs::remove(file.path, ec);
  }
  if (ec) log()->debug("[Collection] retention left {}: {}", file.path.string(), ec.message());
  return !ec;
}

void sweep_model(const HistoryModel& model, const fs::path& default_dir, std::chrono::system_clock::time_point now) {
  // A name that could point outside the folder names no day file of this model.
  if (!is_safe_model_name(model.name)) return;
  // Deletion is the default: it applies when no method is set and for a text that matches neither
  // of the other two.
  const std::string method = model.save_method.value_or(kDeleteOldFiles);
  if (method == kStopWhenFull) return;
  const bool back_up = method == kBackupThenDelete;
  // Widened to 64 bits before multiplying: 30 days give 2592000 seconds, but 50000 days give
  // 4320000000, beyond 32 bits.
  const std::int64_t age_limit_secs =
      static_cast<std::int64_t>(model.retention_days.value_or(kDefaultRetentionDays)) * kSecondsPerDay;
  const std::uint64_t size_limit_mb = model.retention_mb.value_or(kDefaultRetentionMb);
  const fs::path folder = model_folder(model, default_dir);

  std::vector<DayFile> files = day_files_of(folder, model.name);
  std::uint64_t total = 0;
  for (const auto& f : files) total += f.bytes;
  std::stable_sort(files.begin(), files.end(), [](const DayFile& a, const DayFile& b) { return a.modified < b.modified; });
  for (const auto& file : files) {
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - file.modified).count();
    // A time in the future has no age: such a file never counts as too old.
    const bool too_old = age > 0 && age > age_limit_secs;
    // Whole megabytes are compared: with a limit of 1000, a total of 1000.9 MB still passes and
    // 1001 MB is over. As total shrinks, this turns false and younger files stay.
    const bool over_size = total / kBytesPerMb > size_limit_mb;
    if (!too_old && !over_size) continue;
    if (remove_or_back_up(file, folder, back_up)) total -= file.bytes;
  }
}

}  // namespace

fs::path model_folder(const HistoryModel& model, const fs::path& default_dir) {
  if (model.save_path && !model.save_path->empty()) return fs::path(*model.save_path);
  return default_dir;
}

void run_retention_sweep(const std::vector<HistoryModel>& models, const fs::path& default_dir,
                         std::chrono::system_clock::time_point now) {
  for (const auto& model : models) sweep_model(model, default_dir, now);
}

}  // namespace tavrix::engines::historian
