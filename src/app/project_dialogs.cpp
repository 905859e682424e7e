/*
 * Adapts the desktop's file dialogs to the two dialog interfaces of the project commands. Each
 * factory wraps the shared dialogs in an adapter that turns the project's request into the shell's
 * call and hands the answer back unchanged. The adapters hold a share of the dialogs and call them
 * without a null check, so a factory must be given a non-null pointer.
 */
#include "app/project_dialogs.h"

#include <utility>

namespace tavrix::app {
namespace {

class SaveThroughFileDialogs final : public project::SaveDialog {
 public:
  explicit SaveThroughFileDialogs(std::shared_ptr<shell::FileDialogs> dialogs) : dialogs_(std::move(dialogs)) {}
  std::optional<std::filesystem::path> ask_save_file(const project::SaveDialogRequest& request) override {
    shell::SaveDialogRequest asked{request.title, request.proposed_name, {}};
    // A request without extensions gets no filter at all rather than an empty one; several
    // extensions go together under one filter name.
    if (!request.extensions.empty()) asked.filters.push_back({request.filter_name, request.extensions});
    return dialogs_->save_file(asked);
  }

 private:
  std::shared_ptr<shell::FileDialogs> dialogs_;
};

// The file dialogs' open takes only a title; the import's filter is for show, and import
// itself refuses a file that is not a package.
class OpenThroughFileDialogs final : public project::OpenDialog {
 public:
  explicit OpenThroughFileDialogs(std::shared_ptr<shell::FileDialogs> dialogs) : dialogs_(std::move(dialogs)) {}
  std::optional<std::filesystem::path> ask_open_file(const project::SaveDialogRequest& request) override {
    return dialogs_->open_file(request.title);
  }

 private:
  std::shared_ptr<shell::FileDialogs> dialogs_;
};

}  // namespace

std::shared_ptr<project::SaveDialog> project_save_dialog(std::shared_ptr<shell::FileDialogs> dialogs) {
  return std::make_shared<SaveThroughFileDialogs>(std::move(dialogs));
}

std::shared_ptr<project::OpenDialog> project_open_dialog(std::shared_ptr<shell::FileDialogs> dialogs) {
  return std::make_shared<OpenThroughFileDialogs>(std::move(dialogs));
}

}  // namespace tavrix::app
