// The start-up step that prepares files before the database opens: the leftover update folder.
#pragma once
#include <filesystem>

namespace tavrix::shell {

inline constexpr const char* kUpdateFolder = "_up_";

// Removes <state_dir>/_up_ with everything in it when present; failures are logged only.
void remove_leftover_update_folder(const std::filesystem::path& state_dir);

}  // namespace tavrix::shell
