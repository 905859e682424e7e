// File-system helpers of the project folder: name checks, whole-file text reads and crash-safe
// writes, and copying or moving a folder tree.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tavrix::project {

namespace fs = std::filesystem;

// A name that can only ever mean one entry of its folder: not empty, not "." or "..", no '/',
// no control character (a NUL, a line end), valid UTF-8.
bool is_normal_component(std::string_view name);

// The whole file as text; nullopt when it cannot be read or is not valid UTF-8.
std::optional<std::string> read_text_file(const fs::path& path);
// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> read_file_bytes(const fs::path& path);
// Temporary file beside it, fsync, rename: a crash leaves the old content or the new, never half.
Status write_text_file(const fs::path& path, std::string_view text);

// Copies every file of `from` into `to` (created with its parents), recreating sub-folders and
// replacing files already there; links are copied as links. Stops at the first error.
// `skip`, when not empty, is a folder inside `from` that is not copied (the destination itself
// when it lies inside the source).
Status copy_tree(const fs::path& from, const fs::path& to, const fs::path& skip = {});

// rename(2); when that fails (another file system), a copy of the tree followed by removal of the
// source. A failed copy leaves the source and the partial copy in place and returns its error.
Status move_tree(const fs::path& from, const fs::path& to);

// Both paths name the same entry (after resolving links and "." / ".." where they exist).
bool same_path(const fs::path& a, const fs::path& b);
// `inner` lies inside `outer` (or is it).
bool path_within(const fs::path& inner, const fs::path& outer);

}  // namespace tavrix::project
