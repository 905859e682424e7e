// What the bench programs share: a sink that builds every payload and drops it, a timer per
// call, the CPU time of the calling thread, a fresh folder for one run used as HOME, the names of
// the plant benches' tags and ports, and a loopback listening socket.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/event_sink.h"

namespace tavrix::bench {

using Clock = std::chrono::steady_clock;

// Builds the payload as the application would, then drops it.
class CountingSink final : public core::EventSink {
 public:
  void emit(std::string_view, std::string payload) override { bytes += payload.size(); }
  std::size_t bytes = 0;
};

// Mean wall time of one call of `f` over `rounds` calls, in milliseconds.
template <class F>
double ms_per_call(int rounds, F&& f) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
}

inline double thread_cpu_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A new folder of its own under /tmp (mkdtemp), so two runs never share one; empty on failure.
inline std::filesystem::path make_run_folder(const std::string& prefix = "tavrix-bench") {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Points HOME and the XDG folders into `folder`, so that what a run writes (credentials, the app
// data folder, copies) stays in the run's own folder and never reaches the user's.
inline void use_as_home(const std::filesystem::path& folder) {
  ::setenv("HOME", folder.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
}

// The plant benches' names: the tag of register `reg` of device `device` ("D007_R042"), and the
// port label of the device ("D007").
inline std::string tag_id(int device, int reg) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "D%03d_R%03d", device, reg);
  return buf;
}

inline std::string label_of(int device) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "D%03d", device);
  return buf;
}

// A listening TCP socket on a loopback port the kernel picks, for an in-process device. Throws
// when the socket cannot be had: a bench without its device would measure nothing.
struct LoopbackListener {
  int fd = -1;
  std::uint16_t port = 0;
};
inline LoopbackListener listen_on_loopback(int backlog = 16) {
  auto fail = [](const char* step, int fd) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw std::system_error(error, std::generic_category(), std::string("loopback listener: ") + step);
  };
  LoopbackListener l;
  l.fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (l.fd < 0) fail("socket", l.fd);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(l.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) fail("bind", l.fd);
  if (::listen(l.fd, backlog) != 0) fail("listen", l.fd);
  socklen_t len = sizeof a;
  if (::getsockname(l.fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) fail("getsockname", l.fd);
  l.port = ntohs(a.sin_port);
  return l;
}

// A client connection to a loopback port; -1 when it cannot be made.
inline int connect_to_loopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A target: `judge` gives the suffix of the line that states it (" MISSED" when `value` is over
// `limit`) and remembers a miss; main returns exit_status(), kMissed after a miss, which the
// runner tells apart from an abort.
inline constexpr int kMissed = 3;
inline bool& any_missed() {
  static bool missed = false;
  return missed;
}
inline const char* judge(double value, double limit) {
  if (value <= limit) return "";
  any_missed() = true;
  return " MISSED";
}
inline int exit_status() { return any_missed() ? kMissed : 0; }

}  // namespace tavrix::bench
