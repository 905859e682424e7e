#include "core/file_read.h"

#include <fstream>
#include <sstream>

#include "core/text.h"

namespace tavrix::core {

std::optional<std::string> read_file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::string> read_file_trimmed(const std::filesystem::path& file) {
  auto text = read_file_text(file);
  if (!text) return std::nullopt;
  return std::string(trim(*text));
}

}  // namespace tavrix::core
