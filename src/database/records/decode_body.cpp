/*
 * Decides whether a request's content type counts as JSON and turns decoding failures into a
 * Rejection, a status paired with a text. The failure helpers share one text form, a fixed
 * sentence followed by the specific reason.
 */
#include "database/records/decode_body.h"

#include <cctype>

namespace tavrix::database::records {
namespace {

// Strips blanks and tabs only. The result is a view into the caller's buffer and must not outlive
// it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string with_reason(std::string_view sentence, const std::string& reason) {
  std::string out(sentence);
  out += ": ";
  out += reason;
  return out;
}

}  // namespace

bool is_json_content_type(std::optional<std::string_view> content_type) {
  if (!content_type) return false;
  // Without a ';' find gives npos and substr keeps the whole text. "Application/JSON;
  // charset=utf-8" becomes "application/json".
  const std::string essence = lower(trim(content_type->substr(0, content_type->find(';'))));
  const std::size_t slash = essence.find('/');
  if (slash == std::string::npos) return false;
  // The views are cut from a string_view of essence; essence.substr would make a temporary string
  // and leave them dangling.
  const std::string_view type = std::string_view(essence).substr(0, slash);
  const std::string_view subtype = std::string_view(essence).substr(slash + 1);
  if (type != "application" || subtype.empty()) return false;
  // The size test demands a name before the suffix: "problem+json" passes, a bare "+json" does
  // not.
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

Rejection unsupported_content_type() { return {kStatusUnsupportedMediaType, std::string(kUnsupportedContentTypeText)}; }

Rejection body_too_large() { return {kStatusPayloadTooLarge, std::string(kBodyTooLargeText)}; }

Rejection body_unreadable(std::string_view reason) {
  return {kStatusBadRequest, with_reason(kBodyUnreadableText, std::string(reason))};
}

Rejection body_rejection(const core::json::DecodeError& error) {
  // Text that is not JSON at all is a bad request; other error kinds mean it parsed but did not
  // fit the record, hence the separate status.
  if (error.kind == core::json::ErrorKind::kSyntax) return {kStatusBadRequest, with_reason(kInvalidJsonText, error.text())};
  return {kStatusUnprocessable, with_reason(kBodyShapeText, error.text())};
}

Rejection query_rejection(const core::json::QueryError& error) {
  return {kStatusBadRequest, with_reason(kQueryShapeText, error.text())};
}

}  // namespace tavrix::database::records
