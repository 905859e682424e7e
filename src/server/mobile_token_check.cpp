/*
 * Lets a request through or answers it with a 401, judging the method and the Authorization
 * header.
 */
#include "server/mobile_token_check.h"

#include "core/text.h"
#include "http/status_reply.h"
#include "server/server_settings.h"

namespace tavrix::server {

namespace {

constexpr std::string_view kScheme = "Bearer";

http::Response refusal() {
  http::Response r = http::status_error(kMobileTokenRefusedText);
  r.status = 401;
  r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

}  // namespace

std::optional<http::Response> check_mobile_token(MobileServerSettings& settings, const http::Request& request) {
  // Browsers send CORS preflight requests without the Authorization header.
  if (request.method == http::Method::kOptions) return std::nullopt;
  const auto header = request.header("authorization");
  // "Bearer" and its space take 7 characters, so a token needs at least 8; this also keeps the
  // index and substr below in range.
  if (!header || header->size() <= kScheme.size() + 1) return refusal();
  if (!core::iequals(header->substr(0, kScheme.size()), kScheme) || (*header)[kScheme.size()] != ' ') return refusal();
  const std::string_view token = header->substr(kScheme.size() + 1);
  if (!settings.token_matches(token)) return refusal();
  return std::nullopt;
}

}  // namespace tavrix::server
