#include "core/system_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/json/nesting.h"
#include "core/places.h"

namespace tavrix::core {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;  // not `json`: core::json is the decoder's namespace

// The same bound the record decoder keeps: the file is shared with other programs' writers and
// an array nested a million deep must not overflow the stack when it is written back.
constexpr int kMaxJsonDepth = 128;

std::string errno_text(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Holds the exclusive lock on "<file>.lock" for its lifetime. A separate lock file, because
// the log itself is replaced by rename and a lock on the old inode would guard nothing.
class LogLock {
 public:
  explicit LogLock(const fs::path& file) {
    const fs::path lock_path = file.string() + ".lock";
    fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      error_ = errno_text("Cannot open", lock_path);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = errno_text("Cannot lock", lock_path);
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~LogLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;
  const std::string& error() const { return error_; }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string error_;
};

// Missing, unreadable, malformed, too deep or not an array: an empty list.
Json read_array(const fs::path& file) {
  const auto content = read_file_text(file);
  if (!content || core::json::nested_deeper_than(*content, kMaxJsonDepth)) return Json::array();
  Json parsed = Json::parse(*content, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_array()) return Json::array();
  return parsed;
}

// Through the one atomic writer: readers see the old list or the new one, never a part.
Status write_array(const fs::path& file, const Json& entries) {
  // Texts that are not valid UTF-8 (an exception message, a path) are written with U+FFFD
  // rather than failing the whole write.
  return write_file_atomically(file, entries.dump(2, ' ', false, Json::error_handler_t::replace), kSharedFileMode);
}

Status prepare_folder(const fs::path& file) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return make_error("Cannot create " + file.parent_path().string() + ": " + ec.message());
  return {};
}

}  // namespace

std::optional<fs::path> system_log_path() {
  auto product = product_dir();
  if (!product) return std::nullopt;
  return *product / "logs" / kSystemLogFileName;
}

fs::path system_log_path_or_relative() {
  if (auto path = system_log_path()) return *path;
  return fs::path(kProductFolder) / "logs" / kSystemLogFileName;
}

Json system_log_entry_json(const SystemLogEntry& entry) {
  Json object = Json::object();
  object["componentStack"] = entry.component_stack;
  object["error"] = entry.error;
  object["resolved"] = entry.resolved;
  object["stack"] = entry.stack;
  object["time"] = entry.time.empty() ? local_time_text() : entry.time;
  return object;
}

Status append_system_log(std::string_view error, std::string_view stack, std::string_view component_stack) {
  auto file = system_log_path();
  if (!file) return make_error(kNoDocumentsText);
  return add_system_log_entry(*file, SystemLogEntry{std::string(error), std::string(stack),
                                                    std::string(component_stack), false, {}});
}

Status add_system_log_entry(const fs::path& file, const SystemLogEntry& entry) {
  if (auto st = prepare_folder(file); !st) return st;
  LogLock lock(file);
  if (!lock.held()) return make_error(lock.error());
  Json entries = read_array(file);
  entries.insert(entries.begin(), system_log_entry_json(entry));
  if (entries.size() > kSystemLogMaxEntries) entries.erase(entries.begin() + kSystemLogMaxEntries, entries.end());
  return write_array(file, entries);
}

Json read_system_log(const fs::path& file) {
  // Under the lock only so that no reader meets a file between a writer's temp and rename on a
  // file system where rename is not atomic; on local disks the rename alone would do.
  std::error_code ec;
  if (!fs::exists(file, ec)) return Json::array();
  LogLock lock(file);
  return read_array(file);
}

Status resolve_system_log(const fs::path& file, std::size_t index) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  LogLock lock(file);
  if (!lock.held()) return make_error(lock.error());
  Json entries = read_array(file);
  if (index >= entries.size()) return {};
  Json& entry = entries[index];
  if (!entry.is_object()) return {};
  entry["resolved"] = true;
  return write_array(file, entries);
}

Status clear_system_log(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file.parent_path(), ec)) return {};
  LogLock lock(file);
  if (!lock.held()) return make_error(lock.error());
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) return make_error(errno_text("Cannot delete", file));
  return {};
}

}  // namespace tavrix::core
