// The open dialog that import asks for a package: the desktop shell's native dialog in the
// application, a scripted answer in tests.
#pragma once
#include <filesystem>
#include <optional>

#include "project/save_dialog.h"

namespace tavrix::project {

class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  // Modal; called on an IPC worker thread and blocks it until the user answers. nullopt when
  // the user cancelled. The request's proposed name is unused.
  virtual std::optional<std::filesystem::path> ask_open_file(const SaveDialogRequest& request) = 0;
};

// Without windows there is nobody to ask: every open is cancelled.
class HeadlessOpenDialog : public OpenDialog {
 public:
  std::optional<std::filesystem::path> ask_open_file(const SaveDialogRequest&) override { return std::nullopt; }
};

}  // namespace tavrix::project
