// The native file and folder dialogs, behind a seam: the desktop shell implements it with its
// windows' dialogs; without windows every dialog counts as cancelled. A dialog call blocks only
// its caller until the user closes it.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::shell {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
  bool operator==(const FileFilter&) const = default;
};

struct SaveDialogRequest {
  std::string title;
  std::optional<std::string> proposed_name;
  std::vector<FileFilter> filters;  // empty: all files
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // nullopt: cancelled.
  virtual std::optional<std::filesystem::path> save_file(const SaveDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> open_file(const std::string& title) = 0;
  virtual std::optional<std::vector<std::filesystem::path>> open_files(const std::string& title) = 0;
  virtual std::optional<std::filesystem::path> select_folder(const std::string& title,
                                                             const std::optional<std::string>& start_folder) = 0;
};

// No windows: every dialog is cancelled at once.
std::shared_ptr<FileDialogs> make_headless_file_dialogs();

}  // namespace tavrix::shell
