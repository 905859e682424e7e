/*
 * Reads files through a descriptor that InputFile owns; read_file_text drains it in 64 KiB pieces
 * and read_file_trimmed strips the result.
 */
#include "core/file_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/text.h"

namespace tavrix::core {

InputFile::InputFile(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Retries when a signal interrupts the call. Fewer bytes than `size` does not mean the end, so
// callers go on until they get 0.
std::optional<std::size_t> InputFile::read(char* into, std::size_t size) {
  if (fd_ < 0) return std::nullopt;
  while (true) {
    const ssize_t got = ::read(fd_, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<std::string> read_file_text(const std::filesystem::path& file) {
  InputFile in(file);
  if (!in.is_open()) return std::nullopt;
  std::string text;
  char buffer[64 * 1024];
  while (true) {
    const auto got = in.read(buffer, sizeof(buffer));
    // The bytes gathered so far are dropped, so a caller cannot take part of a file for the whole.
    if (!got) return std::nullopt;
    if (*got == 0) return text;
    text.append(buffer, *got);
  }
}

std::optional<std::string> read_file_trimmed(const std::filesystem::path& file) {
  auto text = read_file_text(file);
  if (!text) return std::nullopt;
  return std::string(trim(*text));
}

}  // namespace tavrix::core
