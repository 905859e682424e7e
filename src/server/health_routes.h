// Health check, communication-status placeholder, tag count and the log-only tag write.
#pragma once
#include <string>

namespace tavrix::http { class Router; }

namespace tavrix::server {

inline constexpr const char* kHealthMessage = "Tavrix Native Core Engine OK";

void register_health_routes(http::Router& router);

// The console line of POST /api/tags/write: "[API] write_tag T1 = 1".
std::string write_tag_line(const std::string& tag_name, double value);

}  // namespace tavrix::server
