// Reading and writing whole files in tests.
#pragma once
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

}  // namespace tavrix::testing
