// The REST/SSE source settings of a project ("restapiConfig") and the stream URL they give.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace tavrix::devices::rest {

inline constexpr std::chrono::milliseconds kDefaultReconnectInterval{3000};
inline constexpr std::chrono::milliseconds kMinReconnectInterval{1000};
// A longer wait would overflow the clocks' arithmetic; a month is already far beyond any use.
inline constexpr std::chrono::milliseconds kMaxReconnectInterval{30LL * 24 * 3600 * 1000};

struct SseSettings {
  std::string endpoint_url;          // without trailing "/"
  std::string param = "api/tags";    // without leading "/"
  std::chrono::milliseconds interval = kDefaultReconnectInterval;
  std::string token;                 // clear text, trimmed; sent as it is
};

// From the stored value text: JSON (an unreadable text counts as an empty object), the first
// element of a list, the token restored from its protected form.
SseSettings decode_sse_settings(std::string_view stored);

std::string stream_url(const SseSettings& settings);

}  // namespace tavrix::devices::rest
