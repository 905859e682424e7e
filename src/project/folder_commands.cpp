/*
 * Lists, creates, deletes and renames project folders under one root, and reads or writes single
 * files in a project. A folder's name also keys its database directory under data_root, so a
 * rename has to keep folder, database, descriptor files and the recorded current project in step.
 * Delete and rename first resolve the given path and accept only a direct child of the root. In a
 * rename, failures up to the folder move are returned and earlier moves undone where possible;
 * later ones are only logged.
 */
#include "project/folder_commands.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include "core/db_path.h"
#include "core/logging.h"
#include "core/places.h"
#include "project/file_tree.h"
#include "project/json_file.h"
#include "project/project_log.h"
#include "project/project_switch.h"

namespace tavrix::project {
namespace {

namespace records = database::records;


// extension() includes the leading dot, and the comparison is case-sensitive.
bool is_descriptor(const fs::path& path) { return path.extension() == kDescriptorExtension; }

// Creation time in whole milliseconds since 1970, 0 when the file system keeps none.
double creation_time_ms(const fs::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) != 0) return 0;
  // statx can succeed without a creation time, so the returned mask has to be checked too. Times
  // before 1970 also give 0.
  if ((info.stx_mask & STATX_BTIME) == 0 || info.stx_btime.tv_sec < 0) return 0;
  // For example, 1700000000 s and 250000000 ns give 1700000000250; the nanoseconds are cut, not
  // rounded.
  return static_cast<double>(info.stx_btime.tv_sec * 1000 + info.stx_btime.tv_nsec / 1000000);
}

// The name in the folder's descriptor: the one named after the folder, else the last listed.
std::optional<std::string> descriptor_name(const fs::path& folder, const std::string& folder_name) {
  std::error_code ec;
  std::optional<fs::path> chosen;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || !is_descriptor(it->path())) continue;
    // Each match replaces the previous one until the stem equals the folder name. Directory order
    // is unspecified, so without such a match the choice may differ between file systems.
    chosen = it->path();
    if (it->path().stem() == folder_name) break;
  }
  if (!chosen) return std::nullopt;
  // Only the chosen descriptor is tried. If it is unreadable, not an object or has no text `name`,
  // the result is nullopt and list_projects shows the folder name.
  auto text = read_text_file(*chosen);
  if (!text) return std::nullopt;
  auto parsed = parse_json_file_text(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto name = parsed->find("name");
  if (name == parsed->end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

// The folder `path` names, when it is a real folder directly inside the projects root.
std::optional<fs::path> project_folder_in_root(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  // Resolving links and ".." first makes the parent check meaningful: with root /p, "/p/a/../b"
  // becomes /p/b and passes, while /p/a/b and /p itself have another parent and are refused.
  fs::path folder = fs::weakly_canonical(path, ec);
  if (ec) return std::nullopt;
  if (!folder.has_filename()) folder = folder.parent_path();
  // The root is resolved as well; if it were reached through a link, its plain spelling would not
  // equal the resolved parent.
  const fs::path real_root = fs::weakly_canonical(root, ec);
  if (ec || folder.parent_path() != real_root) return std::nullopt;
  if (!is_normal_component(folder.filename().string())) return std::nullopt;
  // weakly_canonical accepts paths that do not exist, so existence and type are checked here.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return std::nullopt;
  return folder;
}

// Every descriptor of the moved folder takes the new name, inside and as its file name.
void rename_descriptors(const fs::path& folder, const std::string& new_name) {
  std::error_code ec;
  // Collected before anything is changed: whether a running directory iteration sees files added
  // or renamed meanwhile is unspecified.
  std::vector<fs::path> descriptors;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && is_descriptor(it->path())) descriptors.push_back(it->path());
  }
  const fs::path target = folder / (new_name + kDescriptorExtension);
  for (const auto& descriptor : descriptors) {
    if (auto text = read_text_file(descriptor)) {
      // ordered_json keeps the front end's key order in the rewritten file.
      auto parsed = parse_json_file_text<nlohmann::ordered_json>(*text);
      // A descriptor that does not parse to an object keeps its content but is still given the new
      // file name below.
      if (parsed && parsed->is_object()) {
        (*parsed)["name"] = new_name;
        const std::string pretty = parsed->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (Status written = write_text_file(descriptor, pretty); !written)
          log()->warn("Cannot rewrite {}: {}", descriptor.string(), written.error());
      }
    }
    if (descriptor != target) {
      fs::rename(descriptor, target, ec);
      if (ec) log()->warn("Cannot rename {}: {}", descriptor.string(), ec.message());
    }
  }
}

}  // namespace

ProjectFolders ProjectFolders::current() { return {core::projects_root(), core::app_data_dir() / "data"}; }

std::vector<records::ProjectListEntry> list_projects(const fs::path& root) {
  std::vector<records::ProjectListEntry> out;
  std::error_code ec;
  // Creates the root on first use, so a fresh installation lists no projects instead of failing.
  fs::create_directories(root, ec);
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    const fs::file_status status = it->symlink_status(type_ec);
    if (type_ec || !fs::is_directory(status)) continue;  // files, links and unreadable entries
    const fs::path& folder = it->path();
    const std::string folder_name = folder.filename().string();
    records::ProjectListEntry entry;
    // The id comes from the folder name, not from the displayed name, which the descriptor may set
    // differently.
    entry.id = kProjectIdPrefix + folder_name;
    entry.name = descriptor_name(folder, folder_name).value_or(folder_name);
    entry.path = folder.string();
    entry.created_at = creation_time_ms(folder);
    out.push_back(std::move(entry));
  }
  return out;
}

Result<fs::path> create_project_folder(const ProjectFolders& folders, const std::string& name) {
  // is_normal_component refuses an empty name too; testing it first gives that case its own text.
  if (name.empty()) return make_error(kNoProjectNameText);
  if (!is_normal_component(name)) return make_error(kInvalidProjectNameText);
  const fs::path folder = folders.root / name;
  std::error_code ec;
  // An existing folder is no error here: it is returned as it stands, with its content untouched.
  fs::create_directories(folder, ec);
  if (ec) return make_error(ec.message());
  return folder;
}

Status delete_project_folder(const ProjectFolders& folders, const std::string& project_path) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a dangling link counts as existing and is then
  // refused as not being a project folder.
  if (project_path.empty() || !fs::exists(fs::symlink_status(project_path, ec))) {
    return make_error(kDirectoryMissingText);
  }
  auto folder = project_folder_in_root(folders.root, project_path);
  if (!folder) return make_error(kNotAProjectFolderText);
  // Removes the resolved path that passed the check, not the caller's spelling. Links inside the
  // folder are removed without following them.
  fs::remove_all(*folder, ec);
  if (ec) return make_error(ec.message());
  return {};  // the project's database stays: a later project of that name opens it again
}

Result<RenameOutcome> rename_project_folder(const ProjectFolders& folders, const RenameRequest& request,
                                            ProjectSwitch& project_switch) {
  // Nothing to rename is not an error: the caller gets a default RenameOutcome.
  if (request.old_name.empty() || request.new_name.empty() || request.old_name == request.new_name) {
    return RenameOutcome{};
  }
  // old_name is checked only when it is used to build the path; a given old_path is judged by
  // project_folder_in_root instead.
  if (!is_normal_component(request.new_name) || (!request.old_path && !is_normal_component(request.old_name))) {
    return make_error(kInvalidProjectNameText);
  }
  const fs::path given = request.old_path ? fs::path(*request.old_path) : folders.root / request.old_name;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(given, ec))) return make_error(kRenameSourceMissingText);
  auto old_folder = project_folder_in_root(folders.root, given);
  if (!old_folder) return make_error(kNotAProjectFolderText);
  const fs::path new_folder = folders.root / request.new_name;
  if (fs::exists(fs::symlink_status(new_folder, ec))) return make_error(kRenameTargetExistsText);

  // The database is found by the folder's name, so it moves with the folder.
  const fs::path old_db_dir = folders.data_root / core::project_folder_name(old_folder->string());
  const fs::path new_db_dir = folders.data_root / request.new_name;
  // Held until the function returns, so the database checks, both moves, any rollback and the
  // update of the recorded project happen under one hold.
  auto lock = ProjectSwitch::hold();
  const bool db_moves = fs::is_directory(fs::symlink_status(old_db_dir, ec));
  // An existing directory under the new name is a conflict only when there is a database to move.
  // Otherwise it stays and belongs to the renamed project.
  if (db_moves && fs::exists(fs::symlink_status(new_db_dir, ec))) return make_error(kDatabaseNameTakenText);
  // A comparison of path text, so it holds only when the open path is spelled just as data_root
  // builds it. With no open database the empty text cannot match.
  const bool db_open = core::db_path_get().value_or("") == (old_db_dir / "scada.db").string();
  const auto recorded = core::recorded_project_path();
  // Decided before the move, while the old folder still exists and same_path can resolve links in
  // it.
  const bool pointer_follows = recorded && same_path(*recorded, *old_folder);

  if (db_moves) {
    // The database directory goes first because one rename is easy to undo, whereas move_tree may
    // have to copy the whole project.
    fs::rename(old_db_dir, new_db_dir, ec);
    if (ec) return make_error(ec.message());
    if (db_open) {
      if (Status reopened = project_switch.open_and_swap((new_db_dir / "scada.db").string()); !reopened) {
        // The project folder has not moved yet, so renaming the database directory back restores
        // the layout on disk.
        fs::rename(new_db_dir, old_db_dir, ec);
        return make_error(reopened.error());
      }
    }
  }
  if (Status moved = move_tree(*old_folder, new_folder); !moved) {
    if (db_moves) {
      // Back where the old folder (still in place) will find it.
      fs::rename(new_db_dir, old_db_dir, ec);
      if (ec) log()->error("Cannot move {} back: {}", new_db_dir.string(), ec.message());
      // Reopened only if the directory really is back; otherwise the old path would name nothing.
      if (db_open && !ec) {
        if (Status back = project_switch.open_and_swap((old_db_dir / "scada.db").string()); !back)
          log()->error("Cannot reopen {}: {}", old_db_dir.string(), back.error());
      }
    }
    return make_error(moved.error());
  }
  // From here on the folder and database carry the new name, so problems are logged and the rename
  // still reports success.
  rename_descriptors(new_folder, request.new_name);
  if (pointer_follows) {
    if (Status recorded_new = core::record_current_project(new_folder.string()); !recorded_new)
      log()->warn("Cannot record the renamed project: {}", recorded_new.error());
  }
  return RenameOutcome{true, new_folder, kProjectIdPrefix + request.new_name};
}

std::optional<std::string> read_project_file(const std::string& project_path, const std::string& filename) {
  // Restricting the name to one component keeps "../x" or "sub/x" from reaching outside the
  // project folder.
  if (!is_normal_component(filename)) return std::nullopt;
  return read_text_file(fs::path(project_path) / filename);
}

bool write_project_file(const std::string& project_path, const std::string& filename, const std::string& data) {
  // An empty project_path would make the target relative to the working directory.
  if (project_path.empty() || !is_normal_component(filename)) return false;
  const fs::path folder(project_path);
  std::error_code ec;
  // The error is not examined here; if the folder is missing, the write below fails and reports
  // it.
  fs::create_directories(folder, ec);
  Status written = write_text_file(folder / filename, data);
  if (!written) {
    log()->warn("Cannot write {}: {}", (folder / filename).string(), written.error());
    return false;
  }
  if (filename.ends_with(kDescriptorExtension)) {
    // A project saved under a new name keeps one descriptor; the others go only once the new
    // one is safely written.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& other = it->path();
      std::error_code type_ec;
      // Example: saving a descriptor with stem B beside one with stem A skips B and removes A;
      // files with other extensions stay.
      if (!it->is_regular_file(type_ec) || !is_descriptor(other) || other.filename() == filename) continue;
      std::error_code remove_ec;
      fs::remove(other, remove_ec);
      // The new descriptor is already written, so a leftover one does not turn the result into
      // false.
      if (remove_ec) log()->debug("Cannot remove {}: {}", other.string(), remove_ec.message());
    }
  }
  return true;
}

}  // namespace tavrix::project
