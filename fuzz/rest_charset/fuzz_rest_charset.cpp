// The body of a REST source's error answer, decoded by the charset its Content-Type names: the
// input is the Content-Type text, a NUL, then the body bytes (no NUL: a Content-Type alone, with
// an empty body). Charsets are glibc's iconv ones; an unknown one reads as UTF-8.
#include <cstdint>
#include <string_view>

#include "devices/rest/rest_control_write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view content_type = input.substr(0, nul);
  const std::string_view body = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  (void)tavrix::devices::rest::decode_body_text(body, content_type);
  return 0;
}
