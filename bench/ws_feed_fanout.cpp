// The tag feed at 10,000 tags and 100 sessions: process CPU per tick (one serialisation shared by
// every session, plus the sends) beside two baselines of the same run: one serialisation of the
// same snapshot, and the same bytes written with plain write() to 100 loopback sockets (the floor
// of the sends). Also the CPU of a tick whose snapshot did not change. The clients run in a child
// process, so the figures are the server's alone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "core/tag_cache.h"
#include "http/router.h"
#include "http/server.h"
#include "server/tag_feed.h"

namespace {

constexpr int kTags = 10000;
constexpr int kSessions = 100;
constexpr int kTicks = 40;

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int connect_loopback(std::uint16_t port) {
  const int fd = tavrix::bench::connect_to_loopback(port);
  if (fd < 0) _exit(2);
  return fd;
}

// Child: opens the sessions and the plain sockets of the baseline, and drains them all until the
// parent closes the pipe.
[[noreturn]] void run_clients(int port_pipe, int ready_pipe) {
  std::uint16_t port = 0;
  std::uint16_t raw_port = 0;
  if (::read(port_pipe, &port, sizeof port) != sizeof port) _exit(1);
  if (::read(port_pipe, &raw_port, sizeof raw_port) != sizeof raw_port) _exit(1);
  std::vector<pollfd> fds;
  const std::string handshake = "GET /ws/tags HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  for (int i = 0; i < kSessions; ++i) {
    const int fd = connect_loopback(port);
    if (::write(fd, handshake.data(), handshake.size()) < 0) _exit(3);
    fds.push_back({fd, POLLIN, 0});
  }
  for (int i = 0; i < kSessions; ++i) fds.push_back({connect_loopback(raw_port), POLLIN, 0});
  fds.push_back({port_pipe, POLLIN, 0});
  const char ok = 1;
  if (::write(ready_pipe, &ok, 1) != 1) _exit(4);
  std::vector<char> buffer(1 << 20);
  while (true) {
    ::poll(fds.data(), fds.size(), -1);
    if (fds.back().revents) _exit(0);
    for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
      if (fds[i].revents & POLLIN) {
        if (::read(fds[i].fd, buffer.data(), buffer.size()) <= 0) fds[i].fd = -fds[i].fd - 1;
      }
    }
  }
}

// The baseline's listener: 127.0.0.1, a port from the kernel.
int listen_loopback(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, kSessions) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    return -1;
  port = ntohs(a.sin_port);
  return fd;
}

bool write_whole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main() {
  using namespace tavrix;
  int port_pipe[2], ready_pipe[2];
  if (::pipe(port_pipe) != 0 || ::pipe(ready_pipe) != 0) return 1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(port_pipe[1]);
    run_clients(port_pipe[0], ready_pipe[1]);
  }
  ::close(port_pipe[0]);

  core::TagCache cache;
  for (int i = 0; i < kTags; ++i) cache.insert("AI_" + std::to_string(i), i * 0.37 + 1e-3);
  auto feed = std::make_shared<server::TagFeed>(cache, server::TagFeedOptions{std::chrono::hours(1)});
  auto router = std::make_shared<http::Router>();
  server::register_tag_feed_route(*router, feed);
  http::ServerOptions options;
  options.port = 0;
  options.max_websocket_sessions = kSessions;
  http::Server server(options, router);
  if (!server.start().ok()) return 1;
  const std::uint16_t port = server.port();
  std::uint16_t raw_port = 0;
  const int raw_listener = listen_loopback(raw_port);
  if (raw_listener < 0) return 1;
  if (::write(port_pipe[1], &port, sizeof port) != sizeof port) return 1;
  if (::write(port_pipe[1], &raw_port, sizeof raw_port) != sizeof raw_port) return 1;
  std::vector<int> raw_sockets;
  for (int i = 0; i < kSessions; ++i) {
    const int fd = ::accept(raw_listener, nullptr, nullptr);
    if (fd < 0) return 1;
    raw_sockets.push_back(fd);
  }
  char ok = 0;
  if (::read(ready_pipe[0], &ok, 1) != 1) return 1;
  for (int waited = 0; server.websocket_sessions() < static_cast<std::size_t>(kSessions) ||
                      feed->subscribers() < static_cast<std::size_t>(kSessions);
       ++waited) {
    if (waited > 1000) {
      std::fprintf(stderr, "only %zu sessions opened\n", server.websocket_sessions());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first messages go out

  // Baseline: one serialisation of the same snapshot.
  const auto snapshot = cache.snapshot();
  double start = cpu_seconds();
  std::size_t bytes = 0;
  for (int i = 0; i < kTicks; ++i) bytes += server::serialise_tag_snapshot(snapshot).size();
  const double serialise = (cpu_seconds() - start) / kTicks;

  // Baseline: the same message written to 100 plain sockets (no framing, no event loop).
  const std::string message = server::serialise_tag_snapshot(snapshot);
  start = cpu_seconds();
  for (int i = 0; i < kTicks; ++i) {
    for (const int fd : raw_sockets) {
      if (!write_whole(fd, message)) return 1;
    }
  }
  const double raw_sends = (cpu_seconds() - start) / kTicks;

  auto measure = [&](bool change) {
    double total = 0;
    for (int i = 0; i < kTicks; ++i) {
      if (change) cache.insert("AI_0", i);
      const double t0 = cpu_seconds();
      feed->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the sends of this tick finish
      total += cpu_seconds() - t0;
    }
    return total / kTicks;
  };
  const double changed = measure(true);
  const double unchanged = measure(false);

  std::printf("ws feed, %d tags, %d sessions, message %zu bytes\n", kTags, kSessions, bytes / kTicks);
  const double floor = serialise + raw_sends;
  std::printf("  one serialisation of the snapshot (baseline):  %8.3f ms CPU\n", serialise * 1e3);
  std::printf("  same bytes to %d plain sockets (baseline):    %8.3f ms CPU\n", kSessions, raw_sends * 1e3);
  std::printf("  tick with a changed snapshot, all sends:        %8.3f ms CPU  (%.2fx serialisation, %.2fx "
              "serialisation + plain sends)\n",
              changed * 1e3, changed / serialise, changed / floor);
  std::printf("  tick with an unchanged snapshot, all sends:     %8.3f ms CPU  (%.2fx serialisation, %.2fx "
              "serialisation + plain sends)\n",
              unchanged * 1e3, unchanged / serialise, unchanged / floor);

  for (const int fd : raw_sockets) ::close(fd);
  ::close(raw_listener);
  ::close(port_pipe[1]);
  server.stop();
  int status = 0;
  ::waitpid(child, &status, 0);
  return 0;
}
