/*
 * Answers preflights, adds the CORS headers to responses, and matches Host headers against a list,
 * all from the policy's own fields and the arguments.
 */
#include "http/cors.h"

#include <algorithm>

#include "core/text.h"
#include "http/status_codes.h"

namespace tavrix::http {

bool CorsPolicy::allows(std::optional<std::string_view> origin) const {
  if (!origin) return false;
  // The comparison is exact, including letter case, scheme and port.
  return std::find(allowed_origins.begin(), allowed_origins.end(), *origin) != allowed_origins.end();
}

Response CorsPolicy::preflight(std::optional<std::string_view> origin) const {
  Response r = Response::empty(kStatusOk);
  if (allows(origin)) {
    r.headers.emplace_back("Access-Control-Allow-Methods", kCorsAllowedMethods);
    r.headers.emplace_back("Access-Control-Allow-Headers", kCorsAllowedHeaders);
    r.headers.emplace_back("Access-Control-Max-Age", std::to_string(max_age.count()));
  }
  // The reply leaves here already decorated; a caller that decorates it again would repeat its
  // headers.
  decorate(r, origin);
  return r;
}

void CorsPolicy::decorate(Response& response, std::optional<std::string_view> origin) const {
  if (allows(origin)) response.headers.emplace_back("Access-Control-Allow-Origin", std::string(*origin));
  // Sent to refused origins as well, so a cache does not reuse one origin's answer for another.
  response.headers.emplace_back("Vary", kCorsVary);
}

bool HostRule::allows(std::optional<std::string_view> host, std::uint16_t bound_port) const {
  if (allowed_hosts.empty()) return true;
  if (!host) return false;
  // Host names are case-insensitive; the port text must match exactly.
  const std::string given = core::ascii_lower(*host);
  const std::string port = std::to_string(bound_port);
  for (const auto& allowed : allowed_hosts) {
    std::string want = core::ascii_lower(allowed);
    const auto at = want.find("{port}");
    // With port 8080, "localhost:{port}" becomes "localhost:8080"; 6 is the placeholder's length,
    // and only its first occurrence is replaced.
    if (at != std::string::npos) want.replace(at, 6, port);
    if (want == given) return true;
  }
  return false;
}

}  // namespace tavrix::http
