/*
 * Sends one control value to the configured REST source as a JSON POST and reports whether the
 * source accepted it. rest_control_write reads the stored settings on each call, so a changed row
 * applies to the next write, then builds the URL, function code and body with the helpers above
 * it. A missing endpoint or a read-only tag type ends the call before a client is created. An
 * answer outside 200 to 299 is decoded to UTF-8 and becomes part of the error text.
 */
#include "devices/rest/rest_control_write.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include <curl/curl.h>
#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/pool.h"
#include "database/token_protect.h"
#include "devices/log_target.h"
#include "devices/rest/rest_text.h"
#include "http/outbound_client.h"
#include "http/status_reply.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;

// A member of another JSON type counts as missing: a number under "token" gives the fallback.
std::string text_member(const json& object, const char* key, std::string fallback) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

// Gives 1 when the member is missing, is not a number or text, or is a text that does not parse.
// Integers keep their low 32 bits, so -1 stays -1; a fraction such as 2.0 is not an integer here
// and gives 1.
std::int32_t slave_id_member(const json& object) {
  auto it = object.find("slaveId");
  if (it == object.end()) return 1;
  if (it->is_number_integer() && !it->is_number_unsigned())
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(it->get<std::int64_t>()));
  if (it->is_number_unsigned()) {
    const std::uint64_t v = it->get<std::uint64_t>();
    // Above the signed 64-bit maximum the default is used instead of the low 32 bits.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }
  if (it->is_string()) return core::parse_i32(it->get_ref<const std::string&>()).value_or(1);
  return 1;
}

// A failed query, a missing row and a value that is not text all give nullopt, which the decoder
// turns into default settings.
std::optional<std::string> config_text(const database::Pool& pool) {
  auto rows = pool.query("SELECT value FROM configs WHERE key = 'restapiConfig'");
  if (!rows || rows->empty() || rows->front().empty()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&rows->front().front())) return *text;
  return std::nullopt;
}

// Walks the parameters after the first ";", so the media type itself is never examined. For
// text/html; Charset="euc-kr" the name matches in any letter case, the quotes are stripped and
// euc-kr is returned. An empty charset is passed over and the search goes on.
std::optional<std::string> charset_of(std::string_view content_type) {
  std::size_t semicolon = content_type.find(';');
  while (semicolon != std::string_view::npos) {
    const std::size_t next = content_type.find(';', semicolon + 1);
    std::string_view param = content_type.substr(semicolon + 1, next == std::string_view::npos ? next : next - semicolon - 1);
    const auto eq = param.find('=');
    if (eq != std::string_view::npos && core::iequals(core::trim(param.substr(0, eq)), "charset")) {
      std::string_view value = core::trim(param.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      if (!value.empty()) return std::string(value);
    }
    semicolon = next;
  }
  return std::nullopt;
}

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  const std::size_t n = size * count;
  // An error answer only becomes a message; a larger one is cut off, never buffered whole.
  if (out->size() < kMaxPeerReplyBytes) out->append(data, std::min(n, kMaxPeerReplyBytes - out->size()));
  // The full size is reported even when bytes were dropped; libcurl treats a smaller return as a
  // write error and would fail the transfer.
  return n;
}

void api_line(const std::string& text) { core::console_line(std::string(http::kApiLogPrefix) + " " + text); }

}  // namespace

RestWriteSettings decode_rest_write_settings(const std::optional<std::string>& stored) {
  RestWriteSettings settings;
  json value = json::object();
  if (stored) {
    auto parsed = parse_peer_json(*stored);
    if (parsed) value = std::move(*parsed);
  }
  // An empty array becomes an empty object, and so default settings; an array such as [5] yields a
  // non-object, which the next check catches.
  if (value.is_array()) value = value.empty() ? json::object() : json(value.front());
  if (!value.is_object()) return settings;
  settings.endpoint_url = text_member(value, "endpointUrl", "");
  settings.write_param = text_member(value, "writeParam", "modbus/write");
  settings.target_ip = text_member(value, "targetIp", "");
  settings.slave_id = slave_id_member(value);
  // Trimmed before it is restored, so a token of blanks counts as none and no Authorization header
  // is sent.
  const std::string stored_token(core::trim(text_member(value, "token", "")));
  if (!stored_token.empty()) {
    auto clear = database::restore_token(stored_token);
    if (clear) {
      settings.token = std::string(core::trim(*clear));
    } else {
      // The sealed text is no credential for the source; going without shows it nothing.
      core::logger(kDevicesLogTarget)->error("{} RestAPI write: the stored token cannot be opened: {}", http::kApiLogPrefix,
                                      clear.error());
    }
  }
  return settings;
}

std::string rest_write_url(const RestWriteSettings& settings) {
  return join_url(settings.endpoint_url, settings.write_param);
}

std::optional<int> rest_write_function(std::string_view tag_type) {
  const std::string t = core::ascii_upper(tag_type);
  if (t == "BO" || t == "BD") return 5;
  if (t == "AO" || t == "AD") return 6;
  return std::nullopt;
}

json rest_write_body(const RestWriteSettings& settings, std::int32_t register_number, int function, double value) {
  std::int64_t whole;
  // NaN and values beyond the range are handled first because casting them to int64 is undefined.
  // The upper literal rounds to 2^63 as a double, one above the largest int64, hence >= and not >.
  // Inside the range, 2.9 gives 2 and -2.9 gives -2.
  if (std::isnan(value)) {
    whole = 0;
  } else if (value >= 9223372036854775807.0) {
    whole = std::numeric_limits<std::int64_t>::max();
  } else if (value <= -9223372036854775808.0) {
    whole = std::numeric_limits<std::int64_t>::min();
  } else {
    whole = static_cast<std::int64_t>(std::trunc(value));
  }
  json body = {{"address", register_number}, {"function", function}, {"slaveId", settings.slave_id}, {"value", whole}};
  if (!settings.target_ip.empty()) body["targetIp"] = settings.target_ip;
  return body;
}

std::string rest_status_text(long code) {
  std::string text = status_text(code);
  // A text equal to the bare number means that no phrase was found for the code; 599 then becomes
  // "599 <unknown status code>".
  if (text == std::to_string(code)) text += std::string(" ") + kUnknownStatusText;
  return text;
}

std::string decode_body_text(std::string_view bytes, std::string_view content_type) {
  const auto charset = charset_of(content_type);
  // UTF-8 needs no conversion, only a validity check; one bad byte empties the whole text.
  if (!charset || core::iequals(*charset, "utf-8") || core::iequals(*charset, "utf8"))
    return core::is_valid_utf8(bytes) ? std::string(bytes) : std::string();
  iconv_t cd = iconv_open("UTF-8", charset->c_str());
  // A charset the platform does not know: read as UTF-8, as when none is named.
  if (cd == reinterpret_cast<iconv_t>(-1)) return core::is_valid_utf8(bytes) ? std::string(bytes) : std::string();
  // Room for four output bytes per input byte, plus 16. A conversion that needed more would stop
  // with an error and give the empty text below.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in_ptr = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  // Unconvertible or truncated input discards what was already converted, so no partial text is
  // returned.
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return {};
  // out_left is the unused room, so the difference is the number of bytes written.
  out.resize(out.size() - out_left);
  return core::is_valid_utf8(out) ? out : std::string();
}

Status rest_control_write(const database::Pool& pool, std::string_view tag_id, std::string_view tag_type,
                          std::int32_t register_number, double value, const RestWriteOptions& options) {
  const RestWriteSettings settings = decode_rest_write_settings(config_text(pool));
  if (settings.endpoint_url.empty()) {
    api_line("RestAPI write: endpointUrl is empty, write refused");
    return make_error(kRestNoEndpointText);
  }
  const std::string url = rest_write_url(settings);
  const auto function = rest_write_function(tag_type);
  if (!function) {
    api_line(fmt::format("RestAPI write refused for read-only type '{}', tag {}", tag_type, tag_id));
    return make_error(fmt::format(fmt::runtime(kRestReadOnlyTypeText), tag_type));
  }
  // The body outlives perform() as a local, and the same text is both logged and sent.
  const std::string body = rest_write_body(settings, register_number, *function, value).dump();
  api_line(fmt::format("RestAPI POST: {} -> {}", redact_url(url), body));

  http::OutboundClient client;
  if (!client.valid()) return make_error(fmt::format(fmt::runtime(kRestSendFailedText), "no HTTP client"));
  http::OutboundOptions outbound;
  outbound.connect_timeout = options.connect_timeout;
  outbound.total_timeout = options.total_timeout;
  client.prepare(url, outbound);
  CURL* curl = client.handle();
  std::string answer;
  client.add_header("Content-Type: application/json");
  // The token is the whole header value; no scheme such as "Bearer" is put before it, so the
  // stored token must contain one if the source expects it.
  if (!settings.token.empty()) client.add_header("Authorization: " + settings.token);
  client.set_post_body(body);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  const auto performed = client.perform();
  // Reached when no HTTP status was obtained; an answer with an error status passes this point and
  // is judged by its code below.
  if (!performed) {
    api_line("RestAPI POST request failed: " + performed.error());
    return make_error(fmt::format(fmt::runtime(kRestSendFailedText), performed.error()));
  }
  const long status = *performed;
  const std::string status_line = rest_status_text(status);
  if (status >= 200 && status <= 299) {
    api_line(fmt::format("RestAPI POST success: {} = {} (status={})", tag_id, core::shortest_decimal(value),
                         status_line));
    return {};
  }
  const char* content_type = nullptr;
  // libcurl owns this string and may leave it null when the answer had no Content-Type. It must be
  // used while the client still exists, and null is read as no charset named.
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content_type);
  const std::string text = decode_body_text(answer, content_type ? content_type : "");
  api_line(fmt::format("RestAPI POST failed: status={}, body={}", status_line, text));
  return make_error(fmt::format(fmt::runtime(kRestAnswerErrorText), status_line, text));
}

}  // namespace tavrix::devices::rest
