// Each test its own HOME: a temporary folder set as HOME with every XDG variable below it and
// TAVRIX_DB_PATH cleared; the previous environment comes back when the object goes.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tavrix::testing {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path documents() const { return root_ / "Documents"; }
  std::filesystem::path app_data() const { return root_ / ".local/share/com.tavrix.scada"; }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// A fresh empty folder under the system temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tavrix::testing
