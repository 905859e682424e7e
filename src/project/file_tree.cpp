/*
 * Path comparisons here rest on one normal form, which resolves links where the path exists, so
 * two spellings of a folder compare equal. Copying a tree recurses folder by folder and stops at
 * the first error; moving tries a rename first and uses that copy as its fallback. The
 * std::filesystem steps report through std::error_code, which the functions turn into a Status, an
 * empty optional or a log record.
 */
#include "project/file_tree.h"

#include <system_error>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/text.h"
#include "project/project_log.h"

namespace tavrix::project {
namespace {

Status error_status(const std::error_code& ec) { return make_error(ec.message()); }

fs::path normal_form(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(path, ec);
  // Textual fallback: "." and ".." are folded, but links stay unresolved.
  if (ec) full = fs::absolute(path, ec).lexically_normal();
  // "a/b/" and "a/b" name the same folder.
  if (!full.has_filename() && full.has_parent_path() && full != full.root_path()) full = full.parent_path();
  return full;
}

}  // namespace

bool is_normal_component(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A control character (a NUL, a line end) is no part of a name anyone gives a project or file.
  if (name.find('/') != std::string_view::npos || core::has_control_character(name)) return false;
  return core::is_valid_utf8(name);
}

std::optional<std::string> read_file_bytes(const fs::path& path) {
  std::error_code ec;
  // is_regular_file follows links, so a link to a file is read; a folder, pipe or missing path
  // gives nullopt.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return core::read_file_text(path);
}

std::optional<std::string> read_text_file(const fs::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes || !core::is_valid_utf8(*bytes)) return std::nullopt;
  return bytes;
}

Status write_text_file(const fs::path& path, std::string_view text) {
  auto writer = core::AtomicFileWriter::open(path);
  if (!writer) return make_error(writer.error());
  if (Status written = writer->write(text); !written) return written;
  return writer->commit();
}

Status copy_tree(const fs::path& from, const fs::path& to, const fs::path& skip) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return error_status(ec);
  const fs::path skipped = skip.empty() ? fs::path() : normal_form(skip);
  fs::directory_iterator it(from, ec);
  if (ec) return error_status(ec);
  // On an error increment(ec) sets the iterator to the end, so the loop simply stops; the check
  // after it tells that apart from a finished listing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path source = it->path();
    const fs::path target = to / source.filename();
    const fs::file_status status = it->symlink_status(ec);
    if (ec) return error_status(ec);
    // copy_symlink fails when the name exists, hence the removal first. It overwrites the ec of
    // remove, so a target that could not be removed still surfaces as an error.
    if (fs::is_symlink(status)) {
      // A link is copied as a link: following one to a folder could loop or leave the project.
      fs::remove(target, ec);
      fs::copy_symlink(source, target, ec);
    } else if (fs::is_directory(status)) {
      // Without this, a destination inside the source would be copied into itself.
      if (!skipped.empty() && same_path(source, skipped)) continue;
      if (Status st = copy_tree(source, target, skip); !st) return st;
    } else {
      core::copy_file_contents(source, target, true, ec);
    }
    if (ec) return error_status(ec);
  }
  if (ec) return error_status(ec);
  return {};
}

Status move_tree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return {};
  core::logger(kProjectLogTarget)->info("Renaming {} to {} failed ({}); copying instead", from.string(), to.string(),
                                        ec.message());
  if (Status copied = copy_tree(from, to); !copied) return copied;
  // The copy is complete here, so a source that cannot be removed is only logged and the move
  // still counts as done.
  fs::remove_all(from, ec);
  if (ec) core::logger(kProjectLogTarget)->warn("Cannot remove {} after copying it: {}", from.string(), ec.message());
  return {};
}

bool same_path(const fs::path& a, const fs::path& b) { return normal_form(a) == normal_form(b); }

bool path_within(const fs::path& inner, const fs::path& outer) {
  const fs::path in = normal_form(inner);
  const fs::path out = normal_form(outer);
  auto i = in.begin();
  for (auto o = out.begin(); o != out.end(); ++o, ++i) {
    // Compares whole components, not characters: for outer /p/a, inner /p/ab fails at the last
    // component, /p/a/x matches, and /p runs out first.
    if (i == in.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace tavrix::project
