// The update manifest fetched from the update server, read as the updater reads it: the
// manifest, its version against the running one, then the package's signature it carries and
// the version the signature's trusted comment names. The first byte picks the input:
//   0: a manifest text;
//   1: two version texts split by a NUL, compared both ways.
// Oracle beyond "no crash": "newer" is a strict order: never both ways, never a version over itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/update/minisign.h"
#include "shell/update/update_manifest.h"

namespace shell = tavrix::shell;

namespace {

void compare(std::string_view a, std::string_view b) {
  const bool forward = shell::is_newer_version(a, b);
  const bool backward = shell::is_newer_version(b, a);
  if ((forward && backward) || shell::is_newer_version(a, a)) {
    std::fprintf(stderr, "fuzz_update_manifest: \"newer\" is not a strict order\n");
    std::abort();
  }
}

void manifest(std::string_view text) {
  auto m = shell::parse_update_manifest(text);
  if (!m) return;
  if (!shell::parse_version(m->version)) return;
  compare(m->version, "1.2.235");
  auto signature = shell::parse_minisign_signature(m->signature);
  if (!signature) return;
  if (auto version = shell::signed_version(signature->trusted_comment)) compare(*version, m->version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    manifest(input);
  } else {
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    compare(input.substr(0, nul), input.substr(nul + 1));
  }
  return 0;
}
