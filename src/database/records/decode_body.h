// Request bodies and query strings decoded into a route's record before its handler runs. A
// failure becomes a rejection: the status and the plain-text body the router answers with.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/decoder.h"

namespace tavrix::database::records {

// The fixed first sentences of the plain-text rejections; a decode error follows after ": ".
inline constexpr std::string_view kUnsupportedContentTypeText =
    "Expected request with `Content-Type: application/json`";          // 415, nothing follows
inline constexpr std::string_view kBodyUnreadableText = "Failed to buffer the request body";  // 400
inline constexpr std::string_view kBodyTooLargeText =
    "Failed to buffer the request body: length limit exceeded";         // 413, nothing follows
inline constexpr std::string_view kInvalidJsonText = "Failed to parse the request body as JSON";  // 400
inline constexpr std::string_view kBodyShapeText =
    "Failed to deserialize the JSON body into the target type";             // 422
inline constexpr std::string_view kQueryShapeText = "Failed to deserialize query string";  // 400

inline constexpr int kStatusBadRequest = 400;
inline constexpr int kStatusPayloadTooLarge = 413;
inline constexpr int kStatusUnsupportedMediaType = 415;
inline constexpr int kStatusUnprocessable = 422;

struct Rejection {
  int status = 0;
  std::string text;  // plain text, sent as text/plain
};

template <class T>
struct Decoded {
  std::optional<T> value;
  Rejection rejection;  // meaningful only when value is empty
  explicit operator bool() const { return value.has_value(); }
};

// "application/json" (any parameters) or an application media type whose subtype ends in
// "+json"; letter case does not matter.
bool is_json_content_type(std::optional<std::string_view> content_type);

Rejection unsupported_content_type();
Rejection body_too_large();
Rejection body_unreadable(std::string_view reason);
// The rejection for a failed body decode: 400 for bad JSON, 422 for JSON that does not fit.
Rejection body_rejection(const core::json::DecodeError& error);
Rejection query_rejection(const core::json::QueryError& error);

template <class T>
Decoded<T> decode_body(std::optional<std::string_view> content_type, std::string_view body) {
  Decoded<T> out;
  if (!is_json_content_type(content_type)) {
    out.rejection = unsupported_content_type();
    return out;
  }
  auto outcome = core::json::decode_document<T>(body);
  if (outcome) {
    out.value = std::move(outcome.value);
  } else {
    out.rejection = body_rejection(outcome.error);
  }
  return out;
}

// raw_query is the text after '?', not decoded; empty when the request has none.
template <class T>
Decoded<T> decode_query(std::string_view raw_query) {
  Decoded<T> out;
  T value{};
  if (auto error = core::json::decode_query_record(raw_query, core::json::RecordTraits<T>::desc(), &value)) {
    out.rejection = query_rejection(*error);
  } else {
    out.value.emplace(std::move(value));
  }
  return out;
}

}  // namespace tavrix::database::records
