/*
 * Shapes the strings the REST source sends and prints, and checks text received from a peer before
 * it is used as a number or a document. The functions share no state and do not call each other,
 * so each can be changed alone. Bad input comes back as an empty optional or an error. The JSON
 * parse turns the library's exceptions into such errors, so its callers branch on the result and
 * need no handler.
 */
#include "devices/rest/rest_text.h"

#include "core/json/nesting.h"
#include "core/number_text.h"

namespace tavrix::devices::rest {

std::string join_url(std::string_view base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string url(base);
  url += '/';
  url += path;
  return url;
}

std::string redact_url(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const std::size_t start = scheme + 3;
  // The search for a user name stops at the first "/", "?" or "#", so an "@" in a path or query is
  // not taken for the end of a login.
  const std::size_t end = url.find_first_of("/?#", start);
  const std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
  // The last "@" separates login and host, so a password that itself contains "@" is covered
  // whole.
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, start));
  out += "***";
  out += url.substr(start + at);
  return out;
}

std::string status_text(long code) {
  const char* reason = nullptr;
  switch (code) {
    case 100: reason = "Continue"; break;
    case 101: reason = "Switching Protocols"; break;
    case 200: reason = "OK"; break;
    case 201: reason = "Created"; break;
    case 202: reason = "Accepted"; break;
    case 203: reason = "Non Authoritative Information"; break;
    case 204: reason = "No Content"; break;
    case 205: reason = "Reset Content"; break;
    case 206: reason = "Partial Content"; break;
    case 300: reason = "Multiple Choices"; break;
    case 301: reason = "Moved Permanently"; break;
    case 302: reason = "Found"; break;
    case 303: reason = "See Other"; break;
    case 304: reason = "Not Modified"; break;
    case 307: reason = "Temporary Redirect"; break;
    case 308: reason = "Permanent Redirect"; break;
    case 400: reason = "Bad Request"; break;
    case 401: reason = "Unauthorized"; break;
    case 402: reason = "Payment Required"; break;
    case 403: reason = "Forbidden"; break;
    case 404: reason = "Not Found"; break;
    case 405: reason = "Method Not Allowed"; break;
    case 406: reason = "Not Acceptable"; break;
    case 407: reason = "Proxy Authentication Required"; break;
    case 408: reason = "Request Timeout"; break;
    case 409: reason = "Conflict"; break;
    case 410: reason = "Gone"; break;
    case 411: reason = "Length Required"; break;
    case 412: reason = "Precondition Failed"; break;
    case 413: reason = "Payload Too Large"; break;
    case 414: reason = "URI Too Long"; break;
    case 415: reason = "Unsupported Media Type"; break;
    case 416: reason = "Range Not Satisfiable"; break;
    case 417: reason = "Expectation Failed"; break;
    case 421: reason = "Misdirected Request"; break;
    case 422: reason = "Unprocessable Entity"; break;
    case 426: reason = "Upgrade Required"; break;
    case 428: reason = "Precondition Required"; break;
    case 429: reason = "Too Many Requests"; break;
    case 431: reason = "Request Header Fields Too Large"; break;
    case 451: reason = "Unavailable For Legal Reasons"; break;
    case 500: reason = "Internal Server Error"; break;
    case 501: reason = "Not Implemented"; break;
    case 502: reason = "Bad Gateway"; break;
    case 503: reason = "Service Unavailable"; break;
    case 504: reason = "Gateway Timeout"; break;
    case 505: reason = "HTTP Version Not Supported"; break;
    case 511: reason = "Network Authentication Required"; break;
    // An unlisted code leaves reason null, so 299 gives "299" with no trailing blank.
    default: break;
  }
  std::string out = std::to_string(code);
  if (reason != nullptr) {
    out += ' ';
    out += reason;
  }
  return out;
}

std::optional<double> decimal_number(std::string_view text) {
  // parse_f64 also reads inf and nan, which no source means as a measured value.
  for (char c : text) {
    const bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  // The filter looks at single characters, not their order: "+-" or an empty text passes it, and
  // parse_f64 decides on those.
  return core::parse_f64(text);
}

Result<nlohmann::json> parse_peer_json(std::string_view text) {
  // The depth is measured on the raw text, before any document tree is built. The 128 in the
  // message is written out, so it must change together with kMaxJsonDepth.
  if (core::json::nested_deeper_than(text, kMaxJsonDepth)) return make_error("nesting deeper than 128 levels");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a number past the double range is out_of_range
    return make_error(e.what());
  }
}

}  // namespace tavrix::devices::rest
