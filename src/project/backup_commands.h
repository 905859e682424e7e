// The IPC commands of project backup and import.
#pragma once
#include <memory>

#include "project/import.h"

namespace tavrix::core { class EventSink; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::project {

class OpenDialog;
class SaveDialog;

struct BackupCommandOptions {
  // nullptr: dialogs that cancel (no windows yet) and a sink that drops the progress events.
  std::shared_ptr<SaveDialog> save_dialog;
  std::shared_ptr<OpenDialog> open_dialog;
  std::shared_ptr<core::EventSink> events;
  ImportLimits limits;
};

void register_backup_commands(ipc::Registry& registry, BackupCommandOptions options = {});

}  // namespace tavrix::project
