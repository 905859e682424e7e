// The mobile server's request filter: every request but OPTIONS carries
// "Authorization: Bearer <token>" (scheme in any case, one space) with the current mobile token.
#pragma once
#include <optional>

#include "http/request.h"

namespace tavrix::server {

class MobileServerSettings;

inline constexpr const char* kMobileTokenRefusedText = "Missing or invalid mobile API token";

// nullopt lets the request through; otherwise the 401 reply with WWW-Authenticate: Bearer.
std::optional<http::Response> check_mobile_token(MobileServerSettings& settings, const http::Request& request);

}  // namespace tavrix::server
