// Files that must survive a crash or a power cut whole: the bytes go to a temporary file beside
// the target, are synced, and the temporary file is renamed over the target, so a reader sees
// either the old file or the new one, never half of either.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/result.h"

namespace tavrix::core {

inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kSharedFileMode = 0644;

// Creates the parent folders when missing. The file ends with exactly `mode`, whatever the
// umask. The error text names the path and the system's reason.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                             mode_t mode = kSharedFileMode);

// The streaming form, for bytes that arrive in pieces (an archive entry): they go to a hidden
// temporary file beside the target (".<name>.tmp-XXXXXX", never one that exists, so a link there
// is not followed), and commit renames it over the target. Dropped before its commit, the
// temporary file is removed and the target is untouched. Error texts are the system's reason.
class AtomicFileWriter {
 public:
  // The target's folder must exist. The file gets exactly `mode`, whatever the umask.
  static Result<AtomicFileWriter> open(const std::filesystem::path& target, mode_t mode = kSharedFileMode);
  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;
  ~AtomicFileWriter();

  Status write(std::string_view bytes);
  // Closes the temporary file, synced first when `sync`.
  Status close(bool sync = true);
  // After close: renames the temporary file over the target; when it was synced, the folder's
  // entry is synced too, so the rename itself survives a power cut.
  Status replace_target();
  // close, then replace_target.
  Status commit(bool sync = true);

 private:
  AtomicFileWriter(std::filesystem::path target, std::filesystem::path temp, int fd)
      : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty once renamed or removed
  int fd_ = -1;
  bool synced_ = false;
};

// Appends the bytes to the file (created with `mode` when missing) and syncs it. An existing file
// is set to `mode` too, so an older file with wider permissions is narrowed.
Status append_file_synced(const std::filesystem::path& path, std::string_view bytes,
                          mode_t mode = kSharedFileMode);

// std::filesystem::copy_file for a regular file, with both files opened close-on-exec (the
// library's own copy leaves them inheritable by a program started meanwhile). The copy gets the
// source's permissions. With `overwrite` false an existing target is left alone and the answer
// is false without an error; otherwise the answer is true once the bytes are copied.
bool copy_file_contents(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
                        std::error_code& ec);

}  // namespace tavrix::core
