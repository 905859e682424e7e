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
