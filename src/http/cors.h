// Cross-origin rule of a server: only the listed origins are answered with CORS headers (the
// loopback API lists the desktop window's origin); no wildcard, no credentials. Every OPTIONS
// request is a preflight answered here, never by a handler.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/request.h"

namespace tavrix::http {

inline constexpr const char* kDesktopOrigin = "tavrix://localhost";
inline constexpr const char* kCorsAllowedMethods = "GET, HEAD, POST, PUT, DELETE, PATCH, OPTIONS";
inline constexpr const char* kCorsAllowedHeaders = "content-type, cache-control, x-user-id, authorization";
inline constexpr const char* kCorsVary = "origin, access-control-request-method, access-control-request-headers";

struct CorsPolicy {
  std::vector<std::string> allowed_origins{kDesktopOrigin};
  std::chrono::seconds max_age{600};

  bool allows(std::optional<std::string_view> origin) const;
  // 200, empty body; the CORS headers only for an allowed origin.
  Response preflight(std::optional<std::string_view> origin) const;
  // Adds Vary to every response, and Access-Control-Allow-Origin for an allowed origin.
  void decorate(Response& response, std::optional<std::string_view> origin) const;
};

// The Host rule against DNS rebinding: the Host header must be one of the allowed values, where
// "{port}" stands for the port the server is bound to. An empty list accepts any Host.
struct HostRule {
  std::vector<std::string> allowed_hosts;

  bool allows(std::optional<std::string_view> host, std::uint16_t bound_port) const;
};

}  // namespace tavrix::http
