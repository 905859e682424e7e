/*
 * Turns the stored settings text into an SseSettings and builds the stream URL from it. Decoding
 * reports no failure to its caller: each field that is missing or has the wrong type keeps its
 * default. Text that gives no object therefore yields an empty endpoint, which the caller can test
 * for.
 */
#include "devices/rest/sse_settings.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/token_protect.h"
#include "devices/log_target.h"
#include "devices/rest/rest_text.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;

std::chrono::milliseconds interval_of(const json& value) {
  std::optional<std::uint64_t> ms;
  if (value.is_number_unsigned()) {
    ms = value.get<std::uint64_t>();
  } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    ms = static_cast<std::uint64_t>(value.get<std::int64_t>());
  } else if (value.is_string()) {
    ms = core::parse_u64(value.get_ref<const std::string&>());
  }
  // Negative numbers, fractions, booleans and null all arrive here without a value and give the
  // default.
  if (!ms) return kDefaultReconnectInterval;
  // The cap comes before the signed conversion, because a huge unsigned value would turn negative
  // there. A stored 200 is then raised to 1000 ms.
  const auto capped = std::min<std::uint64_t>(*ms, static_cast<std::uint64_t>(kMaxReconnectInterval.count()));
  return std::max(std::chrono::milliseconds(static_cast<std::int64_t>(capped)), kMinReconnectInterval);
}

std::string text_or(const json& object, const char* key, std::string fallback) {
  auto it = object.find(key);
  // An empty string counts as present, so an empty "param" does not bring back "api/tags".
  if (it == object.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

}  // namespace

SseSettings decode_sse_settings(std::string_view stored) {
  SseSettings settings;
  auto parsed = parse_peer_json(stored);
  json value = parsed ? std::move(*parsed) : json::object();
  // The element is copied out first because it lives inside the value being overwritten. Further
  // list elements are ignored.
  if (value.is_array()) value = value.empty() ? json::object() : json(value.front());
  if (!value.is_object()) return settings;

  std::string base = text_or(value, "endpointUrl", "");
  while (!base.empty() && base.back() == '/') base.pop_back();
  settings.endpoint_url = std::move(base);
  std::string param = text_or(value, "param", "api/tags");
  std::size_t lead = 0;
  while (lead < param.size() && param[lead] == '/') ++lead;
  // A text of slashes alone gives an empty param, since lead then equals its size.
  settings.param = param.substr(lead);
  if (auto it = value.find("interval"); it != value.end()) settings.interval = interval_of(*it);

  const std::string stored_token = text_or(value, "token", "");
  if (!stored_token.empty()) {
    auto clear = database::restore_token(stored_token);
    if (clear) {
      settings.token = std::string(core::trim(*clear));
    } else {
      // Sending the sealed text would only show it to the source; go without a token.
      core::logger(kDevicesLogTarget)->error("[RestAPI SSE Engine] the stored token cannot be opened: {}", clear.error());
    }
  }
  return settings;
}

// join_url strips slashes itself, so settings filled in by hand work as well as decoded ones.
std::string stream_url(const SseSettings& settings) { return join_url(settings.endpoint_url, settings.param); }

}  // namespace tavrix::devices::rest
