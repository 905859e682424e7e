// The framework's plain-text refusals, one set for the server and the request decoders: the
// status and the text a client reads. Where a reason follows, it comes after ": ".
#pragma once
#include <string>
#include <string_view>

#include "http/request.h"
#include "http/status_codes.h"

namespace tavrix::http {

inline constexpr std::string_view kBadRequestText = "Bad Request";                          // 400
inline constexpr std::string_view kHeaderTooLargeText = "Request Header Fields Too Large";  // 431
inline constexpr std::string_view kRepliesQueuedText = "Server busy: too many replies unread";  // 503
inline constexpr std::string_view kHostRefusedText = "Invalid Host header";                 // 403
inline constexpr std::string_view kOriginRefusedText = "Origin not allowed";                // 403
inline constexpr std::string_view kUnsupportedContentTypeText =
    "Expected request with `Content-Type: application/json`";          // 415, nothing follows
inline constexpr std::string_view kBodyUnreadableText = "Failed to buffer the request body";  // 400
inline constexpr std::string_view kBodyLimitReason = "length limit exceeded";
inline constexpr std::string_view kBodyTooLargeText =
    "Failed to buffer the request body: length limit exceeded";         // 413, nothing follows
inline constexpr std::string_view kInvalidJsonText = "Failed to parse the request body as JSON";  // 400
inline constexpr std::string_view kDecodedTooLargeText =
    "Failed to parse the request body as JSON: decoded size limit exceeded";  // 413, nothing follows
inline constexpr std::string_view kBodyShapeText =
    "Failed to deserialize the JSON body into the target type";             // 422
inline constexpr std::string_view kQueryShapeText = "Failed to deserialize query string";  // 400

struct Rejection {
  int status = 0;
  std::string text;  // plain text, sent as text/plain
};

// `sentence`, ": " and the reason.
std::string with_reason(std::string_view sentence, std::string_view reason);

Rejection bad_request();
Rejection header_too_large();
Rejection host_refused();
Rejection origin_refused();
Rejection replies_queued();
Rejection unsupported_content_type();
Rejection body_too_large();
Rejection body_unreadable(std::string_view reason);

// The reply that carries a rejection.
Response refusal_response(const Rejection& rejection);

}  // namespace tavrix::http
