// The save dialog that save-as asks: the desktop shell's native dialog in the application, a
// scripted answer in tests.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::project {

struct SaveDialogRequest {
  std::string title;
  std::string proposed_name;
  std::string filter_name;
  std::vector<std::string> extensions;  // without the dot
};

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // Modal; called on an IPC worker thread and blocks it until the user answers. nullopt when
  // the user cancelled.
  virtual std::optional<std::filesystem::path> ask_save_file(const SaveDialogRequest& request) = 0;
};

// Without windows there is nobody to ask: every save is cancelled.
class HeadlessSaveDialog : public SaveDialog {
 public:
  std::optional<std::filesystem::path> ask_save_file(const SaveDialogRequest&) override { return std::nullopt; }
};

}  // namespace tavrix::project
