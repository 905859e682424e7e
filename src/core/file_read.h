// Reading files: whole as bytes, or piece by piece. Every file is opened close-on-exec (which
// std::ifstream cannot ask for), so a program started meanwhile never keeps it open.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrix::core {

// nullopt when the file cannot be opened or a read fails part-way (errno tells why).
std::optional<std::string> read_file_text(const std::filesystem::path& file);

// The same without the blanks around it, for one-line files such as a remembered path.
std::optional<std::string> read_file_trimmed(const std::filesystem::path& file);

// A file open for reading in pieces; closed with the object.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& file);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Up to `size` bytes into `into`: 0 at the end of the file, nullopt on a read error.
  std::optional<std::size_t> read(char* into, std::size_t size);

 private:
  int fd_ = -1;
};

}  // namespace tavrix::core
