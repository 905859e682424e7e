// What a REST/SSE source sends, read as the engine and the tag discovery read it. The first byte
// picks the input:
//   0: an event stream body, cut into chunks of the second byte's size (1-64), split into lines
//      and each "data:" payload read for its values;
//   1: one "data:" payload;
//   2: a tag list reply of the discovery;
//   3: the stored source settings ("restapiConfig") and the stream URL they give.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/temp_home.h"
#include "devices/rest/rest_text.h"
#include "devices/rest/sse_lines.h"
#include "devices/rest/sse_settings.h"
#include "devices/rest/sse_values.h"
#include "devices/rest/tag_discovery.h"

namespace rest = tavrix::devices::rest;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Stored settings may hold a protected token, opened with the key in the app data folder.
  tavrix::fuzz::use_temp_home("rest");
  return 0;
}

namespace {

void stream(std::string_view input) {
  if (input.empty()) return;
  const std::size_t chunk = 1 + static_cast<std::uint8_t>(input[0]) % 64;
  input.remove_prefix(1);
  rest::SseLineSplitter splitter(4096);  // small, so that the line limit is met as well
  for (std::size_t i = 0; i < input.size(); i += chunk) {
    auto fed = splitter.feed(input.substr(i, chunk), [](const std::string& payload) {
      (void)rest::extract_sse_values(std::string_view(payload));
    });
    if (!fed) splitter.clear();
  }
}

void discovery(std::string_view input) {
  auto document = rest::parse_peer_json(input);
  if (document) (void)rest::extract_discovered_points(*document);
}

void settings(std::string_view input) {
  const auto s = rest::decode_sse_settings(input);
  (void)rest::stream_url(s);
  (void)rest::redact_url(rest::stream_url(s));
  (void)rest::discovery_authorization(s.token);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: stream(input); break;
    case 1: (void)rest::extract_sse_values(input); break;
    case 2: discovery(input); break;
    default: settings(input); break;
  }
  return 0;
}
