// The update commands: check_for_update, download_update (progress as "update-progress",
// "update-downloaded" after the install) and install_update (the restart). One download at a
// time: a second call while one runs is answered with an error.
#pragma once
#include <functional>
#include <memory>

#include "core/result.h"
#include "shell/update/updater.h"

namespace tavrix::core { class EventSink; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

inline constexpr const char* kProgressEvent = "update-progress";
inline constexpr const char* kDownloadedEvent = "update-downloaded";
inline constexpr const char* kDownloadRunningText = "An update download is already running";

struct UpdateCommandOptions {
  // The updater's options as they are now (install.json is read at every call).
  std::function<Result<UpdaterOptions>()> options;
  // The restart; the application ends the process with the restart code.
  std::function<void()> restart;
};

// Options from install.json, the running version, the update folder and the install prefix.
Result<UpdaterOptions> installed_updater_options();

void register_update_commands(ipc::Registry& registry, core::EventSink& events, UpdateCommandOptions options = {});

}  // namespace tavrix::shell
