/*
 * Finds the local address the system would use toward a given peer. The text is parsed as IPv4,
 * then as IPv6, and the family found decides the socket, the address length and the final
 * formatting. A step that fails logs at debug level and yields the same fallback text.
 */
#include "shell/local_ip.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/logging.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  // Closes the descriptor on the early returns too.
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Call it right after the failing step, while errno is still that step's. The socket's destructor
// runs only after the returned text is built, so its close cannot disturb the message.
std::string fallback(const char* step) {
  core::logger(kShellLogTarget)->debug("get_local_ip: {} failed: {}", step, std::strerror(errno));
  return kLocalIpFallback;
}

}  // namespace

std::string local_ip_toward(const std::string& address, std::uint16_t port) {
  sockaddr_storage peer{};
  socklen_t peer_size = 0;
  int family = AF_INET;
  if (auto* v4 = reinterpret_cast<sockaddr_in*>(&peer); inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    peer_size = sizeof(sockaddr_in);
  } else if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer);
             inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    family = AF_INET6;
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    peer_size = sizeof(sockaddr_in6);
  } else {
    core::logger(kShellLogTarget)->debug("get_local_ip: {} is not an IP address", address);
    return kLocalIpFallback;
  }

  Socket socket(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return fallback("socket");
  // Bound to the wildcard address and port 0 first, as a plain client socket would be.
  sockaddr_storage any{};
  // Zeroed storage already means the wildcard address and port 0 in both families, so only the
  // family is filled in.
  any.ss_family = static_cast<sa_family_t>(family);
  if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&any), peer_size) != 0) return fallback("bind");
  if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&peer), peer_size) != 0) return fallback("connect");
  sockaddr_storage local{};
  socklen_t local_size = sizeof(local);
  // Asked after connect, because until then the socket is bound to the wildcard and would report
  // that instead.
  if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&local), &local_size) != 0) return fallback("getsockname");

  char text[INET6_ADDRSTRLEN] = {};
  const void* raw = family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&local)->sin_addr)
                                      : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&local)->sin6_addr);
  if (inet_ntop(family, raw, text, sizeof(text)) == nullptr) return fallback("inet_ntop");
  return text;
}

}  // namespace tavrix::shell
