// The project's save-as, backup and import dialogs shown through the desktop's file dialogs, so
// that those commands ask the user in the application as the other dialog commands do.
#pragma once
#include <memory>

#include "project/import_dialog.h"
#include "project/save_dialog.h"
#include "shell/windows/file_dialogs.h"

namespace tavrix::app {

std::shared_ptr<project::SaveDialog> project_save_dialog(std::shared_ptr<shell::FileDialogs> dialogs);
std::shared_ptr<project::OpenDialog> project_open_dialog(std::shared_ptr<shell::FileDialogs> dialogs);

}  // namespace tavrix::app
