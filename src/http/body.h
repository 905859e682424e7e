// Request bodies and query strings decoded into a route's record before its handler runs (the
// strict decoder of core/json). A failure is a rejection the route answers at once, before any of
// its own work:
//
//   auto payload = http::decode_body<TagWritePayload>(request.header("content-type"), request.body);
//   if (!payload) return http::refusal(payload);
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/query.h"
#include "core/json/record.h"
#include "http/refusals.h"
#include "http/request.h"

namespace tavrix::http {

// The memory a decoded body may take: a body within the length limit that is dense in values
// would otherwise cost twenty times its length. Past it the body is refused with 413.
inline constexpr std::size_t kMaxDecodedBytes = 128u * 1024u * 1024u;

template <class T>
struct Decoded {
  std::optional<T> value;
  Rejection rejection;  // meaningful only when value is empty
  explicit operator bool() const { return value.has_value(); }
};

// "application/json" (any parameters) or an application media type whose subtype ends in
// "+json"; letter case does not matter.
bool is_json_content_type(std::optional<std::string_view> content_type);

// The rejection for a failed body decode: 400 for bad JSON, 422 for JSON that does not fit, 413
// for JSON past the decoded size budget.
Rejection body_rejection(const core::json::DecodeError& error);
Rejection query_rejection(const core::json::QueryError& error);

template <class T>
Decoded<T> decode_body(std::optional<std::string_view> content_type, std::string_view body,
                       std::size_t budget_bytes = kMaxDecodedBytes) {
  Decoded<T> out;
  if (!is_json_content_type(content_type)) {
    out.rejection = unsupported_content_type();
    return out;
  }
  auto outcome = core::json::decode_document<T>(body, budget_bytes);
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

// A route whose JSON body is optional: a request without any Content-Type header counts as having
// no body and the handler keeps its defaults; with one, the JSON body rules apply as usual.
//
//   Payload payload;  // the defaults
//   if (http::carries_optional_body(request)) { auto d = decode_body<Payload>(...); ... }
inline bool carries_optional_body(const Request& request) { return request.header("content-type").has_value(); }

// The plain-text reply of a failed decode.
template <class T>
Response refusal(const Decoded<T>& decoded) {
  return refusal_response(decoded.rejection);
}

}  // namespace tavrix::http
