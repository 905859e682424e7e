/*
 * Takes, adopts and passes on an flock that marks one running instance. The constructor first
 * tries a descriptor named in the environment and opens the lock file only when that one does not
 * qualify. Sharing clears close-on-exec and publishes the number, which the next process's
 * constructor then reads.
 */
#include "shell/guardian/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/logging.h"
#include "core/number_text.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

// Device and inode together identify a file, so a number that is closed or now belongs to
// something else is turned down.
bool same_file(int fd, const std::filesystem::path& path) {
  struct stat by_fd {}, by_path {};
  return ::fstat(fd, &by_fd) == 0 && ::stat(path.c_str(), &by_path) == 0 && by_fd.st_dev == by_path.st_dev &&
         by_fd.st_ino == by_path.st_ino;
}

int inherited_fd(const std::filesystem::path& lock_path) {
  const char* text = std::getenv(kInstanceLockFdVariable);
  if (text == nullptr) return -1;
  const auto fd = core::parse_i32(text);
  ::unsetenv(kInstanceLockFdVariable);  // a later program started by this one must not see it
  if (!fd || *fd < 0 || !same_file(*fd, lock_path)) return -1;
  // The same open file description as the holder's, so this succeeds exactly when it is ours.
  if (::flock(*fd, LOCK_EX | LOCK_NB) != 0) return -1;
  return *fd;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& folder) {
  const auto lock_path = folder / kInstanceLockFile;
  // Close-on-exec is set again on an adopted descriptor, so programs started later do not hold the
  // lock unless it is shared anew.
  if (int fd = inherited_fd(lock_path); fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
    state_ = State::kHeld;
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    core::logger(kShellLogTarget)->error("Cannot open {}: {}", lock_path.string(), std::strerror(errno));
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::kHeld;
    return;
  }
  // errno is read before close can change it.
  state_ = errno == EWOULDBLOCK ? State::kTakenByAnother : State::kUnavailable;
  if (state_ == State::kUnavailable)
    core::logger(kShellLogTarget)->error("Cannot lock {}: {}", lock_path.string(), std::strerror(errno));
  ::close(fd_);
  fd_ = -1;
}

InstanceLock::~InstanceLock() {
  // No explicit unlock: flock belongs to the open file description, so a child's inherited copy
  // keeps the lock after this close.
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::share_with_next_process() const {
  if (state_ != State::kHeld) return false;
  ::fcntl(fd_, F_SETFD, 0);
  ::setenv(kInstanceLockFdVariable, std::to_string(fd_).c_str(), 1);
  return true;
}

}  // namespace tavrix::shell
