// Reading and writing whole files in tests.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_read.h"

namespace tavrix::testing {

// Empty when the file cannot be read.
inline std::string file_text(const std::filesystem::path& file) {
  return core::read_file_text(file).value_or(std::string());
}

// Creates the parent folders; the bytes as they are.
inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The permission bits (e.g. 0600); 07777 when the file cannot be read, which no expected mode is.
inline unsigned file_mode(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 07777;
  return st.st_mode & 0777;
}

}  // namespace tavrix::testing
