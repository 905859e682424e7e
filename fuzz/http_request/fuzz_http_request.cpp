// The server's request reader, driven in-process: every input is sent over a fresh loopback
// connection to a running http::Server, exactly as a client's bytes arrive.
//
// The first byte picks the form of the input:
//   even: the rest is sent as it is (any head, any framing, pipelined requests);
//   odd:  the rest is one request, head and body split at the first blank line. The head's lines
//         are sent as they are, then "content-length" of the body, then the body. Whatever the
//         head says about framing, at most one request may run: the bytes of the body must never
//         run as a request of their own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "http/router.h"
#include "http/server.h"

namespace {

using namespace tavrix::http;

// Requests that reached a handler during the current input.
std::atomic<int> g_executed{0};

Response record(Request&) {
  ++g_executed;
  return Response::text(200, "ok");
}

std::unique_ptr<Server> start_server() {
  auto router = std::make_shared<Router>();
  for (const char* path : {"/", "/echo", "/api/tags", "/api/tags/{id}", "/ws"}) {
    for (Method m : {Method::kGet, Method::kPost, Method::kPut, Method::kDelete, Method::kPatch}) {
      router->add(m, path, record);
    }
  }
  ServerOptions options;
  options.port = 0;
  options.host_rule = HostRule{};  // any Host: the reader is under test, not the rule
  options.max_body_bytes = 64 * 1024;
  options.max_header_bytes = 8 * 1024;
  options.header_timeout = std::chrono::milliseconds(2000);
  options.idle_timeout = std::chrono::milliseconds(2000);
  options.body_timeout = std::chrono::milliseconds(2000);
  options.stop_grace = std::chrono::milliseconds(100);
  options.fallback = record;
  auto server = std::make_unique<Server>(options, router);
  if (!server->start().ok()) {
    std::fprintf(stderr, "fuzz_http_request: the server does not start\n");
    std::abort();
  }
  return server;
}

// Sends the bytes, ends the sending half and reads until the server closes. Every handler has
// returned by then: a reply is written only after its handler.
void exchange(std::uint16_t port, std::string_view bytes) {
  // Thousands of connections a second: each comes from its own address of 127.0.0.0/8 and ends
  // with a reset, so closed connections waiting out TIME_WAIT never use up the ephemeral ports.
  static std::uint32_t next_source = 0;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) std::abort();
  sockaddr_in source{};
  source.sin_family = AF_INET;
  source.sin_addr.s_addr = htonl(0x7F000002u + (next_source++ % 0xFFF000u));
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
    std::perror("fuzz_http_request: bind");
    std::abort();
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // libFuzzer's timer signal interrupts calls: an interrupted connect goes on by itself.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    int error = errno;
    if (error == EINTR) {
      pollfd p{fd, POLLOUT, 0};
      while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
      }
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    }
    if (error != 0) {
      std::fprintf(stderr, "fuzz_http_request: connect: %s\n", std::strerror(error));
      std::abort();
    }
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the server closed early (a refusal): fine
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  char buf[65536];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) < 0 && errno != EINTR) break;
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "fuzz_http_request: the server kept a finished connection open\n");
      std::abort();
    }
  }
  ::close(fd);
}

// The head's non-empty lines as sent: each ends in CRLF and holds no other CR or LF, so the
// head can only end where the added length field ends it.
std::string one_request(std::string_view input, std::string& body) {
  const std::size_t blank = input.find("\r\n\r\n");
  std::string_view head = input.substr(0, blank);
  body = blank == std::string_view::npos ? std::string() : std::string(input.substr(blank + 4));
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end == std::string_view::npos ? head.npos : end - start);
    std::string kept;
    for (char c : line) {
      if (c != '\r' && c != '\n') kept += c;
    }
    if (!kept.empty()) out += kept + "\r\n";  // an empty line would end the head early
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  out += "content-length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Server> server = start_server();
  if (size == 0) return 0;
  const bool one = (data[0] & 1) != 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  g_executed = 0;
  std::string body;
  const std::string bytes = one ? one_request(input, body) : std::string(input);
  exchange(server->port(), bytes);

  if (one) {
    const int ran = g_executed.load();
    if (ran > 1) {
      std::fprintf(stderr, "fuzz_http_request: one request's bytes ran %d requests\n", ran);
      std::abort();
    }
  }
  return 0;
}
