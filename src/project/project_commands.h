// The project management IPC commands: folders, project files, save-as, templates and symbols.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::project {

class FolderOpener;
class SaveDialog;

struct ProjectCommandOptions {
  // Where the shipped templates and graphics are; nullopt: "resources" beside the executable.
  std::optional<std::filesystem::path> resource_dir;
  // nullptr: the system's opener, and a dialog that cancels (no windows yet).
  std::shared_ptr<FolderOpener> opener;
  std::shared_ptr<SaveDialog> save_dialog;
};

// "resources" beside the executable.
std::filesystem::path default_resource_dir();

void register_project_commands(ipc::Registry& registry, database::SwappableDbPool& pool, core::TagCache& tag_cache,
                               ProjectCommandOptions options = {});

}  // namespace tavrix::project
