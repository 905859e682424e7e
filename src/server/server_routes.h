// The nine server routes: status, start and stop of the web and mobile servers, and the mobile
// token (read, regenerate, the fixed token-settings answer).
#pragma once
#include <memory>

namespace tavrix::http { class Router; }

namespace tavrix::server {

class NetworkServers;
class TagFeed;

inline constexpr const char* kWebStatusPath = "/api/web-server/status";
inline constexpr const char* kWebStartPath = "/api/web-server/start";
inline constexpr const char* kWebStopPath = "/api/web-server/stop";
inline constexpr const char* kMobileStatusPath = "/api/mobile-server/status";
inline constexpr const char* kMobileStartPath = "/api/mobile-server/start";
inline constexpr const char* kMobileStopPath = "/api/mobile-server/stop";
inline constexpr const char* kMobileTokenPath = "/api/mobile-server/token";
inline constexpr const char* kMobileTokenSettingsPath = "/api/mobile-server/token-settings";
inline constexpr const char* kServerHost = "0.0.0.0";
inline constexpr const char* kTokenSettingsMessage = "Token usage is strictly enforced.";

void register_server_routes(http::Router& router, NetworkServers& servers);
// The nine routes when `servers` is given, GET /ws/tags when `tag_feed` is.
void register_server_routes(http::Router& router, NetworkServers* servers, std::shared_ptr<TagFeed> tag_feed);

}  // namespace tavrix::server
