// An HTTP/1.1 server that serves one Router. Sockets run on a small I/O pool; every handler runs
// on a worker pool of its own, because handlers may block for seconds on a device or SQLite.
// The owner starts and stops it; the destructor stops it and waits for running handlers.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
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
  // Checked after routing, so an unknown path or method is refused before any body is read.
  std::size_t max_body_bytes = kDefaultMaxBodyBytes;
  std::size_t max_header_bytes = 64u * 1024u;
  std::chrono::milliseconds header_timeout{30000};  // first byte of a request to its last header
  std::chrono::milliseconds idle_timeout{75000};    // between requests of a kept-alive connection
  std::chrono::milliseconds body_timeout{120000};
  std::size_t io_threads = 2;
  std::size_t worker_threads = 8;
  std::string log_prefix = "[Engine]";  // the loopback server shares the engines' prefix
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
  void stop();
  bool running() const;
  std::uint16_t port() const;  // the bound port, 0 before start
  const ServerOptions& options() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrix::http
