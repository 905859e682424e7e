#include "testing/loopback_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tavrix::testing {

LoopbackListener listen_on_loopback(int backlog) {
  LoopbackListener l;
  l.fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The zeroed address asks for port 0, so bind picks a free one and getsockname reads it back.
  if (l.fd < 0 || ::bind(l.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(l.fd, backlog) != 0 ||
      ::getsockname(l.fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    // Taken before close, which may overwrite errno.
    const std::string why = std::strerror(errno);
    if (l.fd >= 0) ::close(l.fd);
    throw std::runtime_error("loopback listener: " + why);
  }
  l.port = ntohs(a.sin_port);
  return l;
}

SilentListener::~SilentListener() { ::close(listener_.fd); }

std::uint16_t closed_loopback_port() {
  const LoopbackListener l = listen_on_loopback(1);
  ::close(l.fd);
  return l.port;
}

}  // namespace tavrix::testing
