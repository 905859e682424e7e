// An HTTP/1.1 server that serves one Router. Sockets run on a small I/O pool; every handler runs
// on a worker pool of its own, because handlers may block for seconds on a device or SQLite.
// The owner starts and stops it; the destructor stops it and waits for running handlers.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "http/cors.h"
#include "http/request.h"
#include "http/router.h"

namespace tavrix::http {

inline constexpr std::size_t kDefaultMaxBodyBytes = 32u * 1024u * 1024u;

struct ServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 5001;  // 0: the kernel picks one; port() tells which
  ServerType server_type = ServerType::kLoopback;
  // The loopback API answers only to its own names (DNS rebinding); other servers may clear it.
  HostRule host_rule{{"127.0.0.1:{port}", "localhost:{port}"}};
  CorsPolicy cors;
  // A request whose Origin is present and not one of cors.allowed_origins is refused (403) before
  // it is routed: a page of another site must not command the loopback API, which has no login
  // (browsers send a form post or a plain fetch without asking first). A client without Origin
  // (the engines, curl) is served.
  bool refuse_foreign_origins = false;
  // Sent with every response, the front-end files included (the web server's security headers).
  std::vector<std::pair<std::string, std::string>> response_headers;
  // Checked after routing, so an unknown path or method is refused before any body is read.
  std::size_t max_body_bytes = kDefaultMaxBodyBytes;
  std::size_t max_header_bytes = 64u * 1024u;
  std::chrono::milliseconds header_timeout{30000};  // first byte of a request to its last header
  std::chrono::milliseconds idle_timeout{75000};    // between requests of a kept-alive connection
  std::chrono::milliseconds body_timeout{120000};
  std::size_t io_threads = 2;
  std::size_t worker_threads = 8;  // handlers that may block (Lane::kBlocking)
  std::size_t cheap_threads = 2;   // the lane of cheap routes (Lane::kCheap)
  std::size_t hashing_threads = 2; // the lane of routes that hash passwords (Lane::kHashing)
  std::size_t doubtful_hashing_threads = 1;  // checks likely to fail (Lane::kHashingDoubtful)
  // Connections served at once; past the cap a new connection is closed at once. The cap in
  // force is at most a quarter of the descriptor limit, which start() raises to its hard limit.
  std::size_t max_connections = 1024;
  // Each client address's share (0: none): its connections, and its requests still being
  // received (a new connection counts as one until its first request is read). Past either, a
  // new connection from that address is closed at once, and a kept-alive one that starts a
  // request. The loopback API has only local clients and leaves both at 0.
  std::size_t max_connections_per_address = 0;
  std::size_t max_unfinished_per_address = 0;
  // After an accept fails for want of descriptors or buffers: retrying at once would spin.
  std::chrono::milliseconds accept_backoff{100};
  // Reply bytes written but not yet taken by their clients, over all connections. A reply that
  // would pass it is answered 503 instead and its connection closed, so clients that stop
  // reading cannot hold memory without bound.
  std::size_t max_queued_reply_bytes = 256u * 1024u * 1024u;
  std::string log_prefix = "[Engine]";  // the loopback server shares the engines' prefix
  // Runs before routing for every request but OPTIONS; a reply refuses the request (the mobile
  // server's token check). WebSocket sessions are checked again before every message.
  std::function<std::optional<Response>(const Request&)> request_filter;
  // Answers the paths that match no route (the web server's front-end files), on the workers.
  Handler fallback;
  std::size_t max_websocket_sessions = 64;
  std::chrono::milliseconds websocket_send_timeout{5000};
  // How long a graceful stop waits for requests in progress before it cuts them off.
  std::chrono::milliseconds stop_grace{5000};
};

class Server {
 public:
  Server(ServerOptions options, std::shared_ptr<const Router> router);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and starts serving. A port still held (a restarted process may start before the old
  // one has released it) is tried again until `retry_for` has passed. The error names the
  // address and the reason.
  Status start(std::chrono::milliseconds retry_for = std::chrono::milliseconds{0});
  // Graceful: stops accepting, ends idle keep-alive connections and WebSocket sessions, lets
  // requests in progress finish (for at most stop_grace). Never call it from one of this
  // server's own handlers: it waits for them.
  void stop();
  // Only the first step of stop(): the listening socket is closed when this returns, so the
  // port can be bound again. Safe from a handler.
  void stop_accepting();
  bool running() const;
  bool accepting() const;
  std::size_t websocket_sessions() const;
  std::uint16_t port() const;  // the bound port, 0 before start
  std::size_t connection_cap() const;  // the cap in force, 0 before start
  std::size_t open_connections() const;
  std::size_t queued_reply_bytes() const;  // replies written but not yet taken by their clients
  const ServerOptions& options() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrix::http
