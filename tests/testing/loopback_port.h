// Loopback TCP ports for tests: one where nothing listens, for the "peer is down" cases, and a
// listening socket at a port the kernel picks.
#pragma once
#include <cstdint>

namespace tavrix::testing {

// Bound by the kernel, then released: nothing listens there until the kernel hands it out again.
std::uint16_t closed_loopback_port();

struct LoopbackListener {
  int fd = -1;  // the caller's to close
  std::uint16_t port = 0;
};
// A TCP socket listening on 127.0.0.1 at a kernel port; throws when the kernel refuses.
LoopbackListener listen_on_loopback(int backlog);

// A peer that takes connections into its backlog and never answers; closed with the object.
class SilentListener {
 public:
  explicit SilentListener(int backlog = 64) : listener_(listen_on_loopback(backlog)) {}
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return listener_.port; }

 private:
  LoopbackListener listener_;
};

}  // namespace tavrix::testing
