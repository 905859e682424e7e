// A home folder of the fuzz target's own (HOME and the XDG folders), so that everything it reads
// and writes stays inside a temporary folder: $TMPDIR (fuzz/run.sh points it at memory) or /tmp.
// Removed when the target exits normally.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavrix::fuzz {

inline std::filesystem::path use_temp_home(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavrix-fuzz-" + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  static std::filesystem::path home;
  home = pattern;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  std::filesystem::create_directories(home / "Documents");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  });
  return home;
}

}  // namespace tavrix::fuzz
