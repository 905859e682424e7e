/*
 * Answers requests for a file or folder with nullopt at once, so callers follow their ordinary
 * path for a cancelled dialog.
 */
#include "shell/windows/file_dialogs.h"

namespace tavrix::shell {
namespace {

class HeadlessFileDialogs final : public FileDialogs {
 public:
  std::optional<std::filesystem::path> save_file(const SaveDialogRequest&) override { return std::nullopt; }
  std::optional<std::filesystem::path> open_file(const std::string&) override { return std::nullopt; }
  // Also nullopt rather than an empty list, since only nullopt stands for a cancelled dialog.
  std::optional<std::vector<std::filesystem::path>> open_files(const std::string&) override { return std::nullopt; }
  std::optional<std::filesystem::path> select_folder(const std::string&, const std::optional<std::string>&) override {
    return std::nullopt;
  }
};

}  // namespace

std::shared_ptr<FileDialogs> make_headless_file_dialogs() { return std::make_shared<HeadlessFileDialogs>(); }

}  // namespace tavrix::shell
