// Transitional: request decoding lives in http/body.h (namespace tavrix::http). This file goes
// once nothing includes it.
#pragma once
#include "http/body.h"

namespace tavrix::database::records {

using http::body_rejection;
using http::body_too_large;
using http::body_unreadable;
using http::decode_body;
using http::decode_query;
using http::Decoded;
using http::is_json_content_type;
using http::kBodyShapeText;
using http::kBodyTooLargeText;
using http::kBodyUnreadableText;
using http::kInvalidJsonText;
using http::kQueryShapeText;
using http::kStatusBadRequest;
using http::kStatusPayloadTooLarge;
using http::kStatusUnprocessable;
using http::kStatusUnsupportedMediaType;
using http::kUnsupportedContentTypeText;
using http::query_rejection;
using http::Rejection;
using http::unsupported_content_type;

}  // namespace tavrix::database::records
