// The update's signature and public key readers (minisign format), as the updater reads the
// downloaded .minisig and the key of the installation settings. The first byte picks the input:
//   0: a signature text; 1: a public key text;
//   2: key text, NUL, signature text, NUL, package bytes: read both, then check the package.
#include <cstdint>
#include <string_view>

#include "shell/update/minisign.h"

namespace shell = tavrix::shell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: (void)shell::parse_minisign_signature(input); break;
    case 1: (void)shell::parse_minisign_public_key(input); break;
    default: {
      const std::size_t first = input.find('\0');
      if (first == std::string_view::npos) return 0;
      const std::size_t second = input.find('\0', first + 1);
      if (second == std::string_view::npos) return 0;
      auto key = shell::parse_minisign_public_key(input.substr(0, first));
      auto signature = shell::parse_minisign_signature(input.substr(first + 1, second - first - 1));
      if (key && signature) (void)shell::verify_minisign(input.substr(second + 1), *signature, *key);
      break;
    }
  }
  return 0;
}
