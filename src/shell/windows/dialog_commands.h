// The six dialog commands: save a text or binary file, open one or several text files, pick a
// folder or a project folder. Each shows one dialog and answers after it closes; a cancelled
// dialog is an answer ("canceled" true, or null), never a failure.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "shell/windows/file_dialogs.h"

namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

inline constexpr const char* kSaveFileTitle = "Save File";
inline constexpr const char* kOpenFileTitle = "Open File";
inline constexpr const char* kOpenFilesTitle = "Open Files";
inline constexpr const char* kSelectFolderTitle = "Select Folder";
inline constexpr const char* kSelectProjectFolderTitle = "Select Project Folder";

// The filters of a save dialog's options: elements without a text "name" or a list "extensions"
// are skipped, and so are extensions that are not texts.
std::vector<FileFilter> read_filters(const nlohmann::json& options);

void register_dialog_commands(ipc::Registry& registry, std::shared_ptr<FileDialogs> dialogs);

}  // namespace tavrix::shell
