// Checks of a request head that decide how its message is framed and which resource it names
// (RFC 9112): a body whose length cannot be told for certain is never read, so its bytes can
// never run as a further request on the connection.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/refusals.h"
#include "http/request.h"

namespace tavrix::http {

inline constexpr std::string_view kBadTransferEncodingText =
    "Bad Request: Transfer-Encoding must be one final `chunked`";                          // 400
inline constexpr std::string_view kUnsupportedTransferCodingText = "Transfer coding not supported";  // 501
inline constexpr std::string_view kDuplicateHostText = "Bad Request: more than one Host header";  // 400
inline constexpr std::string_view kBadTargetText = "Bad Request: invalid request target";         // 400

// Every Transfer-Encoding field line of the request, in order (empty when there is none), and
// its version (10, 11). Nothing when the body may be read; else the refusal, after which the
// connection closes.
std::optional<Rejection> check_transfer_encoding(const std::vector<std::string_view>& field_values,
                                                 unsigned version);

struct RequestTarget {
  std::string path;       // raw, not decoded; "*" for the asterisk form
  std::string raw_query;  // text after '?', not decoded
  // The authority of an absolute-form target; it stands in for the Host header.
  std::optional<std::string> authority;
};

// Origin form "/p?q", absolute form "http://host:port/p?q" (http or https, no user
// information), and "*" for OPTIONS; anything else is nullopt.
std::optional<RequestTarget> parse_request_target(std::string_view target, Method method);

}  // namespace tavrix::http
