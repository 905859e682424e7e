// Showing a folder in the desktop's file browser: the system's default opener in the
// application, a recorder in tests.
#pragma once
#include <filesystem>

namespace tavrix::project {

class FolderOpener {
 public:
  virtual ~FolderOpener() = default;
  // Returns at once; whether a browser really came up is not known.
  virtual void open(const std::filesystem::path& folder) = 0;
};

// Starts "xdg-open <folder>" and reaps it in the background.
class SystemFolderOpener : public FolderOpener {
 public:
  void open(const std::filesystem::path& folder) override;
};

}  // namespace tavrix::project
