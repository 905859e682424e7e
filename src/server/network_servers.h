// The three HTTP servers of the API: the loopback API (127.0.0.1:5001, always), the web server
// (0.0.0.0 on its saved port, with the front-end files) and the mobile server (0.0.0.0:5002,
// behind the mobile token). One router serves all three; each server stamps its ServerType.
//
// Owned by the application. Start and stop are serialised per server; a restart closes the old
// listener before the new one binds, and the old server's graceful stop (idle keep-alive
// connections and WebSocket sessions end, requests in progress finish) runs on a thread of its
// own, so a stop route sent through the server it stops still gets its answer. The destructor
// stops everything and waits; it must not run on a handler thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "http/router.h"
#include "server/server_settings.h"

namespace tavrix::http { class Server; }

namespace tavrix::server {

inline constexpr const char* kWebServerPrefix = "[Web Server]";
inline constexpr const char* kMobileServerPrefix = "[Mobile Server]";
inline constexpr const char* kLoopbackPrefix = "[Engine]";  // the engines' prefix
inline constexpr const char* kLoopbackName = "API";
inline constexpr std::uint16_t kDefaultMobilePort = 5002;
inline constexpr std::uint16_t kDefaultLoopbackPort = 5001;

// Sent with every answer of the web server, its pages and its API alike. Scripts only from the
// server itself (the render engine's WebAssembly is compiled from such a script), no plug-in
// objects, and no framing by pages of other sites; styles, images and connections stay open
// (the front end draws with inline styles and data: images, and reaches the outside services
// the installation names).
inline constexpr const char* kWebContentSecurityPolicy =
    "script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; frame-ancestors 'self'; base-uri 'self'; "
    "form-action 'self'";
inline constexpr const char* kWebReferrerPolicy = "no-referrer";

struct NetworkServerOptions {
  std::string web_address = "0.0.0.0";
  std::string mobile_address = "0.0.0.0";
  std::uint16_t mobile_port = kDefaultMobilePort;
  std::string loopback_address = "127.0.0.1";
  std::uint16_t loopback_port = kDefaultLoopbackPort;
  // A restarted process may come up before the old one has let go of the loopback port.
  std::chrono::milliseconds loopback_bind_retry{5000};
  std::optional<std::filesystem::path> front_end_folder;  // default: "dist_ui" found beside the executable
  std::size_t websocket_sessions_per_server = 64;
  // Each client address's share of the web and mobile servers (the loopback API has only local
  // clients): a browser opens about six connections to a host, a station several browsers.
  std::size_t max_connections_per_address = 64;
  std::size_t max_unfinished_per_address = 16;
  std::size_t max_connections = 1024;  // per server, further bounded by the descriptor limit
  std::chrono::milliseconds websocket_send_timeout{5000};
  std::chrono::milliseconds stop_grace{5000};
};

// What a status route reports beside the saved flag: is the server really listening, and if a
// start failed, why.
struct ListenState {
  bool listening = false;
  std::uint16_t port = 0;  // the bound port while listening
  std::string bind_error;  // the system's text of the last failed bind, empty otherwise
};

class NetworkServers {
 public:
  NetworkServers(WebServerSettings& web_settings, MobileServerSettings& mobile_settings,
                 NetworkServerOptions options = {});
  ~NetworkServers();
  NetworkServers(const NetworkServers&) = delete;
  NetworkServers& operator=(const NetworkServers&) = delete;

  // The router all three servers serve; set once, before the first start.
  void set_router(std::shared_ptr<const http::Router> router);

  // Mobile server when its saved auto-start is on, web server when its saved settings say so,
  // then always the loopback API. A port that cannot be bound gives its error line only.
  void start_at_setup();

  // The routes' operations: save the settings, then start or stop (under one lock per server,
  // so the file and the running server always agree).
  struct WebStart {
    WebServerValues values;
    ListenState state;
  };
  WebStart start_web_server(std::uint16_t port, bool allow_control);
  void stop_web_server();
  ListenState start_mobile_server();
  void stop_mobile_server();

  ListenState web_state() const;
  ListenState mobile_state() const;
  ListenState loopback_state() const;

  WebServerSettings& web_settings() { return web_settings_; }
  MobileServerSettings& mobile_settings() { return mobile_settings_; }
  const NetworkServerOptions& options() const { return options_; }
  std::size_t websocket_sessions_of_web() const;
  std::size_t websocket_sessions_of_mobile() const;

 private:
  struct Slot {
    mutable std::mutex mutex;
    std::shared_ptr<http::Server> server;
    ListenState state;
  };

  ListenState start_web(std::uint16_t port);
  ListenState start_mobile();
  void start_loopback();
  void stop_slot(Slot& slot, const char* prefix);
  ListenState replace(Slot& slot, const char* prefix, std::shared_ptr<http::Server> next, std::uint16_t port,
                      std::chrono::milliseconds retry_for);
  void retire(std::shared_ptr<http::Server> server);

  WebServerSettings& web_settings_;
  MobileServerSettings& mobile_settings_;
  NetworkServerOptions options_;
  std::shared_ptr<const http::Router> router_;
  std::mutex web_control_;     // taken before web_.mutex
  std::mutex mobile_control_;  // taken before mobile_.mutex
  Slot web_;
  Slot mobile_;
  Slot loopback_;
  std::mutex retire_mutex_;
  std::vector<std::future<void>> retiring_;
};

// The start of the servers at application set-up, last of the set-up steps.
void start_servers_at_setup(NetworkServers& servers);

}  // namespace tavrix::server
