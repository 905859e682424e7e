#include "core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace tavrix::core {
namespace {

std::string errno_text(int err) { return std::system_category().message(err); }

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on disk too.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

Result<AtomicFileWriter> AtomicFileWriter::open(const std::filesystem::path& target, mode_t mode) {
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());  // unique, so two writers never share a temporary file
  if (fd < 0) return make_error(errno_text(errno));
  if (::fchmod(fd, mode) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return make_error(errno_text(err));
  }
  return AtomicFileWriter(target, std::move(temp), fd);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), synced_(other.synced_) {
  other.temp_.clear();
  other.fd_ = -1;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

Status AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return make_error(errno_text(EBADF));
  if (!write_all(fd_, bytes)) return make_error(errno_text(errno));
  return {};
}

Status AtomicFileWriter::close(bool sync) {
  if (fd_ < 0) return make_error(errno_text(EBADF));
  bool ok = !sync || ::fsync(fd_) == 0;
  int err = errno;
  if (::close(fd_) != 0 && ok) {
    ok = false;
    err = errno;
  }
  fd_ = -1;
  if (!ok) return make_error(errno_text(err));
  synced_ = sync;
  return {};
}

Status AtomicFileWriter::replace_target() {
  if (fd_ >= 0 || temp_.empty()) return make_error(errno_text(EBADF));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return make_error(errno_text(errno));
  temp_.clear();
  if (synced_) sync_folder(target_.parent_path());
  return {};
}

Status AtomicFileWriter::commit(bool sync) {
  if (Status closed = close(sync); !closed) return closed;
  return replace_target();
}

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  const auto failed = [&](const std::string& reason) {
    return make_error("Cannot write " + path.string() + ": " + reason);
  };
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return make_error("Cannot create " + path.parent_path().string() + ": " + ec.message());
  }
  auto writer = AtomicFileWriter::open(path, mode);
  if (!writer) return failed(writer.error());
  if (Status written = writer->write(bytes); !written) return failed(written.error());
  if (Status committed = writer->commit(); !committed) return failed(committed.error());
  return {};
}

Status append_file_synced(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, mode);
  if (fd < 0) return make_error("Cannot write " + path.string() + ": " + errno_text(errno));
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) return make_error("Cannot write " + path.string() + ": " + errno_text(err));
  return {};
}

}  // namespace tavrix::core
