// Reading a whole file as bytes.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tavrix::core {

// nullopt when the file cannot be opened or a read fails part-way.
std::optional<std::string> read_file_text(const std::filesystem::path& file);

// The same without the blanks around it, for one-line files such as a remembered path.
std::optional<std::string> read_file_trimmed(const std::filesystem::path& file);

}  // namespace tavrix::core
