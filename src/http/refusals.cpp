/*
 * Builds the HTTP layer's refusals: each function pairs a status with its fixed sentence in a
 * Rejection, and refusal_response turns that into a text response.
 */
#include "http/refusals.h"

namespace tavrix::http {

// For example, "Unreadable" and "early end" give "Unreadable: early end".
std::string with_reason(std::string_view sentence, std::string_view reason) {
  std::string out(sentence);
  out += ": ";
  out += reason;
  return out;
}

Rejection bad_request() { return {kStatusBadRequest, std::string(kBadRequestText)}; }

Rejection header_too_large() { return {kStatusHeaderFieldsTooLarge, std::string(kHeaderTooLargeText)}; }

// Shares its status with origin_refused, so only the text tells the two apart.
Rejection host_refused() { return {kStatusForbidden, std::string(kHostRefusedText)}; }

Rejection origin_refused() { return {kStatusForbidden, std::string(kOriginRefusedText)}; }

Rejection replies_queued() { return {kStatusServiceUnavailable, std::string(kRepliesQueuedText)}; }

Rejection unsupported_content_type() { return {kStatusUnsupportedMediaType, std::string(kUnsupportedContentTypeText)}; }

Rejection body_too_large() { return {kStatusPayloadTooLarge, std::string(kBodyTooLargeText)}; }

// Unlike the other refusals, the text varies with the caller's reason.
Rejection body_unreadable(std::string_view reason) {
  return {kStatusBadRequest, with_reason(kBodyUnreadableText, reason)};
}

Response refusal_response(const Rejection& rejection) { return Response::text(rejection.status, rejection.text); }

}  // namespace tavrix::http
