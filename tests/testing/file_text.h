// A file's whole content in tests; empty when it cannot be read.
#pragma once
#include <filesystem>
#include <string>

#include "core/file_read.h"

namespace tavrix::testing {

inline std::string file_text(const std::filesystem::path& file) {
  return core::read_file_text(file).value_or(std::string());
}

}  // namespace tavrix::testing
