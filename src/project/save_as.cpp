#include "project/save_as.h"

#include <system_error>

#include "core/logging.h"
#include "project/file_tree.h"
#include "project/folder_commands.h"
#include "project/project_log.h"

namespace tavrix::project {
namespace {

bool is_empty_folder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_empty(folder, ec) && !ec;
}

}  // namespace

Result<SaveAsOutcome> save_project_as(SaveDialog& dialog, const SaveAsRequest& request) {
  SaveDialogRequest ask{kSaveAsTitle, request.current_name.value_or(kSaveAsDefaultName) + kDescriptorExtension,
                        kSaveAsFilterName, {"proj"}};
  const std::optional<fs::path> chosen = dialog.ask_save_file(ask);
  if (!chosen || chosen->empty() || !chosen->has_filename()) return SaveAsOutcome{};

  const std::string new_name = chosen->stem().string();
  if (!is_normal_component(new_name)) return SaveAsOutcome{};  // "..", "/": no file was chosen
  const fs::path parent = chosen->has_parent_path() ? chosen->parent_path() : fs::path(".");
  const fs::path new_dir = parent / new_name;

  std::error_code ec;
  const bool has_source = request.source_path && !request.source_path->empty() &&
                          fs::is_directory(*request.source_path, ec);
  const bool same_as_source = has_source && same_path(*request.source_path, new_dir);
  // Saving over the project itself only rewrites its descriptor; any other folder that already
  // holds files is someone's project and is not overwritten.
  if (!same_as_source && fs::exists(new_dir, ec) && !is_empty_folder(new_dir)) {
    return make_error(kSaveAsTargetExistsText);
  }
  fs::create_directories(new_dir, ec);
  if (ec) return make_error(kSaveAsCopyFailedText + ec.message());

  if (has_source && !same_as_source) {
    // A folder chosen inside the source is left out of the copy, or it would copy into itself.
    const fs::path skip = path_within(new_dir, *request.source_path) ? new_dir : fs::path();
    if (Status copied = copy_tree(*request.source_path, new_dir, skip); !copied) {
      return make_error(kSaveAsCopyFailedText + copied.error());
    }
    // The old descriptor does not travel along.
    for (fs::directory_iterator it(new_dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (!it->is_regular_file(type_ec) || it->path().extension() != kDescriptorExtension) continue;
      std::error_code remove_ec;
      fs::remove(it->path(), remove_ec);
      if (remove_ec)
        core::logger(kProjectLogTarget)->debug("Cannot remove {}: {}", it->path().string(), remove_ec.message());
    }
  }
  if (Status written = write_text_file(new_dir / (new_name + kDescriptorExtension), request.descriptor); !written) {
    return make_error(kSaveAsWriteFailedText + written.error());
  }
  return SaveAsOutcome{false, new_dir, new_name};
}

}  // namespace tavrix::project
