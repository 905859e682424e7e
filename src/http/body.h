// Body glue for handlers: a route decodes its body or query with the records decoder
// (database/records/decode_body.h) and answers a failed decode with the framework's plain-text
// refusal, before any of its own work:
//
//   auto payload = records::decode_body<TagWritePayload>(request.header("content-type"), request.body);
//   if (!payload) return http::refusal(payload);
#pragma once
#include "http/request.h"

namespace tavrix::http {

// A route whose JSON body is optional: a request without any Content-Type header counts as having
// no body and the handler keeps its defaults; with one, the JSON body rules apply as usual.
//
//   Payload payload;  // the defaults
//   if (http::carries_optional_body(request)) { auto d = decode_body<Payload>(...); ... }
inline bool carries_optional_body(const Request& request) { return request.header("content-type").has_value(); }

// `decoded` is any Decoded<T> of the records decoder: its rejection carries status and text.
template <class Decoded>
Response refusal(const Decoded& decoded) {
  return Response::text(decoded.rejection.status, decoded.rejection.text);
}

}  // namespace tavrix::http
