/*
 * Creates uniquely named temporary folders and removes them with their owners; a home also
 * redirects the process environment and puts it back. That environment is shared by the whole
 * process, so overlapping homes must be destroyed in reverse order for the first values to return.
 */
#include "testing/temp_home.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "core/db_path.h"

namespace tavrix::testing {
namespace {

std::filesystem::path make_temp_dir(const char* prefix) {
  // mkdtemp replaces the six X's in place, so it needs a writable string.
  std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return templ;
}

const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME",
                                  "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"};

}  // namespace

TempHome::TempHome() : root_(make_temp_dir("tavrix-home-")) {
  for (const char* name : kVariables) {
    const char* v = std::getenv(name);
    // An empty optional means the variable was unset, which differs from set to ""; the destructor
    // then unsets it again.
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  ::setenv("HOME", root_.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root_ / ".local/share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root_ / ".local/state").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root_ / ".config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root_ / ".cache").c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  core::db_path_clear();
}

TempHome::~TempHome() {
  core::db_path_clear();
  for (const auto& [name, value] : saved_) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

TempDir::TempDir() : path_(make_temp_dir("tavrix-tmp-")) {}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tavrix::testing
