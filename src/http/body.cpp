/*
 * Decides whether a body counts as JSON and turns decoder errors into the status and text a route
 * replies with.
 */
#include "http/body.h"

#include "core/text.h"

namespace tavrix::http {

bool is_json_content_type(std::optional<std::string_view> content_type) {
  if (!content_type) return false;
  // Optional white space around the media type is blanks and tabs only.
  const std::string essence = core::ascii_lower(core::trim(content_type->substr(0, content_type->find(';')), " \t"));
  const std::size_t slash = essence.find('/');
  if (slash == std::string::npos) return false;
  const std::string_view type = std::string_view(essence).substr(0, slash);
  const std::string_view subtype = std::string_view(essence).substr(slash + 1);
  if (type != "application" || subtype.empty()) return false;
  // "Application/Problem+JSON; charset=utf-8" is cut and lowered to subtype "problem+json" and
  // passes; a bare "+json" has nothing before the suffix and is refused.
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

Rejection body_rejection(const core::json::DecodeError& error) {
  if (error.kind == core::json::ErrorKind::kTooLarge) return {kStatusPayloadTooLarge, std::string(kDecodedTooLargeText)};
  if (error.kind == core::json::ErrorKind::kSyntax) return {kStatusBadRequest, with_reason(kInvalidJsonText, error.text())};
  // Any kind other than size or syntax ends here, as JSON that parsed but does not fit the record.
  return {kStatusUnprocessable, with_reason(kBodyShapeText, error.text())};
}

Rejection query_rejection(const core::json::QueryError& error) {
  return {kStatusBadRequest, with_reason(kQueryShapeText, error.text())};
}

}  // namespace tavrix::http
