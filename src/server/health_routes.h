// Health check and the communication-status placeholder.
#pragma once

namespace tavrix::http { class Router; }

namespace tavrix::server {

inline constexpr const char* kHealthMessage = "Tavrix Native Core Engine OK";

void register_health_routes(http::Router& router);

}  // namespace tavrix::server
