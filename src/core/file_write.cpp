/*
 * Puts bytes on disk through POSIX descriptors in three ways: replacing a file by rename,
 * appending with a sync, and plain copying. An AtomicFileWriter goes through open, write, close
 * and replace_target in that order; fd_ and temp_ record how far it has got, and the destructor
 * cleans up what is left. write_file_atomically runs the whole sequence for bytes already in
 * memory. Appending and copying work on the target itself, so a failure there can leave it partly
 * written.
 */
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

// The system may accept only part of the data, so the loop drops what was taken and goes on: 10
// bytes with 4 accepted leave 6. On false, errno still holds the cause for the caller.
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
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

Result<AtomicFileWriter> AtomicFileWriter::open(const std::filesystem::path& target, mode_t mode) {
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // unique, so two writers never share a temporary file
  if (fd < 0) return make_error(errno_text(errno));
  if (::fchmod(fd, mode) != 0) {
    // Saved first, because close and unlink may overwrite errno.
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return make_error(errno_text(err));
  }
  return AtomicFileWriter(target, std::move(temp), fd);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), synced_(other.synced_) {
  // Without these two resets the moved-from object's destructor could close the descriptor and
  // unlink the file that now belong to the new object.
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
  // A failed fsync still goes on to close the descriptor, and its error is the one reported; a
  // close error counts only when the sync went well.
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
  // Refuses while the file is still open, and after an earlier rename has emptied temp_.
  if (fd_ >= 0 || temp_.empty()) return make_error(errno_text(EBADF));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return make_error(errno_text(errno));
  // From here on the destructor has nothing to remove.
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
  // The mode given to open is cut by the umask and ignored for an existing file, hence fchmod. The
  // chain stops at the first failure, so errno belongs to that step.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) return make_error("Cannot write " + path.string() + ": " + errno_text(err));
  return {};
}

bool copy_file_contents(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
                        std::error_code& ec) {
  ec.clear();
  // `err` arrives by value, so the closes below cannot change the reported cause.
  const auto fail = [&](int err, int in, int out) {
    ec.assign(err, std::generic_category());
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return false;
  };
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(errno, -1, -1);
  struct stat source {};
  if (::fstat(in, &source) != 0) return fail(errno, in, -1);
  if (!S_ISREG(source.st_mode)) return fail(EINVAL, in, -1);
  // Keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes 0644.
  const mode_t mode = source.st_mode & 07777;
  // O_EXCL makes the existence check and the creation one step, so a file that appears meanwhile
  // is not overwritten.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL), mode);
  if (out < 0) {
    if (!overwrite && errno == EEXIST) {
      ::close(in);
      return false;
    }
    return fail(errno, in, -1);
  }
  if (overwrite && ::fchmod(out, mode) != 0) return fail(errno, in, out);
  char buffer[64 * 1024];
  while (true) {
    const ssize_t got = ::read(in, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(errno, in, out);
    if (got == 0) break;
    if (!write_all(out, std::string_view(buffer, static_cast<std::size_t>(got)))) return fail(errno, in, out);
  }
  ::close(in);
  // A delayed write error may first show up at close, so the copy counts as done only after it.
  if (::close(out) != 0) return fail(errno, -1, -1);
  return true;
}

}  // namespace tavrix::core
