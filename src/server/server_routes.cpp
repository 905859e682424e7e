/*
 * Registers HTTP handlers that turn requests into calls on one shared NetworkServers object and
 * wrap the outcome in a status reply. Status handlers combine saved settings with live listening
 * state, because the two can differ after a failed bind or when the kernel picks the port.
 * Handlers that check a body do so before they touch a server or the token, so a refused request
 * changes nothing. The handlers keep a reference to NetworkServers, which must therefore outlive
 * the router's use of them.
 */
#include "server/server_routes.h"

#include "http/body.h"
#include "database/records/request_payloads.h"
#include "http/router.h"
#include "http/status_reply.h"
#include "server/network_servers.h"
#include "server/tag_feed.h"

namespace tavrix::server {

namespace {

namespace records = database::records;

// "Optional JSON body, content ignored": no Content-Type is no body; one that is there must be JSON.
std::optional<http::Response> refuse_bad_optional_body(const http::Request& request) {
  // A request without a body passes at once; nullopt means the handler may go on, while a value is
  // the finished reply to return.
  if (!http::carries_optional_body(request)) return std::nullopt;
  auto decoded = http::decode_body<nlohmann::json>(request.header("content-type"), request.body);
  if (!decoded) return http::refusal(decoded);
  return std::nullopt;
}

// Beside the saved flag, what the server really does: listening, and why not after a failed bind.
void add_listen_state(nlohmann::json& reply, const ListenState& state) {
  // The port and the error are tested separately: a server that was never started reports
  // isRunning false with neither, and one whose bind failed adds bindError.
  reply["isRunning"] = state.listening;
  // The port it really listens on (the saved one may be 0: any the kernel gives).
  if (state.listening) reply["listeningPort"] = state.port;
  if (!state.bind_error.empty()) reply["bindError"] = state.bind_error;
}

std::string bind_failure_text(std::uint16_t port, const ListenState& state) {
  // Takes the requested port, since the state of a failed start has no listening port to report.
  // For port 8080 the text starts "Failed to bind port 8080: ".
  return "Failed to bind port " + std::to_string(port) + ": " + state.bind_error;
}

nlohmann::json token_reply(const std::string& token) {
  // Each inner pair starts with a string, so the JSON library builds an object here, not an array.
  // Both flags are constants; only the token varies.
  return {{"token", token}, {"tokenEnabled", true}, {"lanBypass", false}};
}

}  // namespace

void register_server_routes(http::Router& router, NetworkServers& servers) {
  router.get(kWebStatusPath, [&servers](http::Request&) {
    const auto saved = servers.web_settings().get();
    // Settings and state are two separate reads. With a saved port of 0 and the kernel's choice of
    // 49152, the reply carries 49152 while listening and 0 after a stop.
    const auto state = servers.web_state();
    // The port it listens on (a page compares it with its own); the one it is set to while it does not.
    nlohmann::json reply{{"autoStart", saved.auto_start},
                         {"host", kServerHost},
                         {"port", state.listening ? state.port : saved.port},
                         {"allowControl", saved.allow_control}};
    add_listen_state(reply, state);
    return http::status_success(reply);
  });

  router.post(kWebStartPath, [&servers](http::Request& request) {
    records::WebServerStartPayload payload;
    // With no body the payload stays default-constructed, so the fallbacks below decide both
    // values.
    if (http::carries_optional_body(request)) {
      auto decoded = http::decode_body<records::WebServerStartPayload>(request.header("content-type"), request.body);
      if (!decoded) return http::refusal(decoded);
      payload = std::move(*decoded.value);
    }
    // Missing fields do not fall back to the saved settings: a body with only a port of 8080
    // starts with control off, and an empty request means port 80 with control off.
    const std::uint16_t port = payload.port.value_or(kDefaultWebPort);
    const bool allow_control = payload.allow_control.value_or(false);
    const auto started = servers.start_web_server(port, allow_control);
    const nlohmann::json fields{{"port", started.values.port}, {"allowControl", started.values.allow_control}};
    // The fields come from the values the start returned and go out with the error too, so the
    // caller sees the settings in either case.
    if (!started.state.listening) return http::status_error(bind_failure_text(port, started.state), fields);
    return http::status_success(fields);
  });

  router.post(kWebStopPath, [&servers](http::Request&) {
    servers.stop_web_server();
    return http::status_success();
  });

  router.get(kMobileStatusPath, [&servers](http::Request&) {
    const auto saved = servers.mobile_settings().get();
    const auto state = servers.mobile_state();
    // The port it listens on; the one it is set to while it does not.
    const std::uint16_t port = state.listening ? state.port : servers.options().mobile_port;
    nlohmann::json reply{{"autoStart", saved.auto_start}, {"host", kServerHost}, {"port", port}};
    add_listen_state(reply, state);
    return http::status_success(reply);
  });

  router.post(kMobileStartPath, [&servers](http::Request& request) {
    if (auto refused = refuse_bad_optional_body(request)) return *refused;
    const auto state = servers.start_mobile_server();
    if (!state.listening) return http::status_error(bind_failure_text(servers.options().mobile_port, state));
    return http::status_success();
  });

  router.post(kMobileStopPath, [&servers](http::Request& request) {
    if (auto refused = refuse_bad_optional_body(request)) return *refused;
    servers.stop_mobile_server();
    return http::status_success();
  });

  router.get(kMobileTokenPath, [&servers](http::Request&) {
    return http::status_success(token_reply(servers.mobile_settings().token()));
  });

  router.post(kMobileTokenPath, [&servers](http::Request& request) {
    if (auto refused = refuse_bad_optional_body(request)) return *refused;
    // Regenerating replaces the current token, so the token_matches check in the settings refuses
    // the previous one from then on.
    return http::status_success(token_reply(servers.mobile_settings().regenerate_token()));
  });

  router.put(kMobileTokenSettingsPath, [](http::Request& request) {
    // The body is checked for form only; no setting is read or changed, and NetworkServers is not
    // even captured.
    if (auto refused = refuse_bad_optional_body(request)) return *refused;
    return http::status_success_message(kTokenSettingsMessage);
  });
}

void register_server_routes(http::Router& router, NetworkServers* servers, std::shared_ptr<TagFeed> tag_feed) {
  // Either pointer may be null, and its routes are then not registered.
  if (servers) register_server_routes(router, *servers);
  if (tag_feed) register_tag_feed_route(router, std::move(tag_feed));
}

}  // namespace tavrix::server
