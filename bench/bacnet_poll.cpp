// BACnet polling engine against a simulated device on loopback holding 1,000 analog inputs: the
// engine's cycle (target selection, 1,000 ReadProperty exchanges with at most 64 sockets open,
// one transaction with the values, TagCache) beside a bare loop of the same ReadProperty
// requests through one socket in the same run. Reads per second and CPU time of the polling
// thread per read, best of several alternating rounds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "devices/bacnet/engine.h"
#include "devices/bacnet/frames.h"

using namespace tavrix;
using namespace tavrix::devices::bacnet;
using tavrix::bench::Clock;
using tavrix::bench::thread_cpu_seconds;

namespace {

// Measures what the polling engine costs over plain socket work. A simulated device answers on its
// own thread while main alternates a bare request loop and a full engine cycle against it, each
// yielding one Figures. Both sides ask the same device for the same points, so the difference lies
// in target selection, socket handling and storing. The device has to be running before the tags
// are inserted, because its port goes into them.
constexpr int kPoints = 1000;

// Answers every ReadProperty with a ComplexACK carrying a REAL, on its own thread.
class SimulatedDevice {
 public:
  // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
  // back. The thread starts last, once the socket it serves is ready.
  SimulatedDevice() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Asks for a 4 MiB receive buffer, so that a burst from many engine sockets can queue; UDP
    // drops what does not fit.
    int size = 4 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: the flag ends the loop, join waits for the poll in progress (up to about 50
  // ms), and the descriptor is closed when no thread uses it any more.
  ~SimulatedDevice() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void serve() {
    std::uint8_t in[1500];
    // Reply template, reused for all requests. The 23 bytes listed are what gets sent; serve
    // overwrites index 7 and indexes 10 to 13 for each request.
    std::uint8_t out[32] = {0x81, 0x0A, 0x00, 0x16, 0x01, 0x00, 0x30, 0x00, 0x0C, 0x0C, 0, 0, 0, 0,
                            0x19, 0x55, 0x3E, 0x44, 0x41, 0xAC, 0x00, 0x00, 0x3F};
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms limit brings the loop back to check stop_ even when no request arrives.
      if (::poll(&p, 1, 50) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len);
      // Shorter datagrams get no answer. The copies below read up to in[14], so this check also
      // keeps them within the received bytes.
      if (n < 17) continue;
      // Echoing the invoke id is what lets a client match the reply to its request.
      out[7] = in[8];                     // invoke id
      std::memcpy(out + 10, in + 11, 4);  // object identifier
      ::sendto(fd_, out, 23, 0, reinterpret_cast<sockaddr*>(&from), len);
    }
  }
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Figures {
  double reads_per_second;
  double cpu_us_per_read;
};

// The same requests one after another through one connected socket.
Figures bare_loop(const SimulatedDevice& device) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<std::uint16_t>(std::stoi(device.endpoint().substr(10))));
  ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  std::vector<Bytes> frames;
  // Frames are encoded before the clocks start, so the baseline holds socket work alone. Instances
  // 1 to 1000 match the addresses AI:1 to AI:1000 of the tags.
  for (int i = 0; i < kPoints; ++i) frames.push_back(encode_read_property_request(0, "", 0, i + 1, kPresentValue));
  std::uint8_t reply[1024];
  const double cpu0 = thread_cpu_seconds();
  const auto t0 = Clock::now();
  int answered = 0;
  for (const auto& f : frames) {
    ::send(fd, f.data(), f.size(), 0);
    pollfd p{fd, POLLIN, 0};
    // A request without a reply within 500 ms is left out of the count but its wait still lowers
    // the throughput.
    if (::poll(&p, 1, 500) > 0 && ::recv(fd, reply, sizeof reply, 0) > 0) ++answered;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = thread_cpu_seconds() - cpu0;
  ::close(fd);
  // Throughput counts answered reads, whereas CPU time is spread over all points asked: 0.02 s
  // over 1000 points gives 20 us.
  return {answered / seconds, cpu / kPoints * 1e6};
}

Figures engine_cycle(const BacnetEngineDeps& deps, const BacnetEngineOptions& options) {
  // This clock covers the calling thread, so the CPU time of the simulated device stays out of the
  // figure.
  const double cpu0 = thread_cpu_seconds();
  const auto t0 = Clock::now();
  const CycleOutcome outcome = run_bacnet_cycle(deps, options);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = thread_cpu_seconds() - cpu0;
  // Counts the values the cycle reports as stored, so a point that was read but not stored does
  // not add to the throughput.
  return {outcome.stored / seconds, cpu / kPoints * 1e6};
}

}  // namespace

int main() {
  const auto dir = tavrix::bench::make_run_folder("tavrix-bench-bacnet");
  if (dir.empty()) return 1;
  tavrix::bench::use_as_home(dir);

  SimulatedDevice device;
  if (auto vec = database::register_vec0(); !vec) std::printf("bacnet poll: %s\n", vec.error().c_str());
  auto pool = database::Pool::create((dir / "scada.db").string());
  if (!pool || !database::prepare_schema(*pool)) {
    std::printf("bacnet poll: database could not be opened\n");
    return 1;
  }
  (void)pool->execute("INSERT INTO configs (key, value) VALUES ('commType', 'bacnet_ip')");
  {
    auto conn = pool->acquire();
    (void)(*conn)->exec("BEGIN");
    // All tags share the device's endpoint as comm_port, which puts the 1,000 points on one
    // device.
    for (int i = 0; i < kPoints; ++i) {
      (void)(*conn)->execute("INSERT INTO tags (id, name, type, address, comm_port) VALUES (?, ?, 'AI', ?, ?)",
                             {"T" + std::to_string(i), "T" + std::to_string(i), "AI:" + std::to_string(i + 1),
                              device.endpoint()});
    }
    (void)(*conn)->exec("COMMIT");
  }
  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  BacnetEngineDeps deps;
  // The engine gets plain pointers, so shared and cache must outlive the cycles run with deps.
  deps.pool = &shared;
  deps.tag_cache = &cache;
  const BacnetEngineOptions options;  // production time-outs and the 64-socket bound

  constexpr int kRounds = 7;
  std::vector<Figures> bare, engine;
  // Alternating the two within a round exposes both to the same changes in machine load.
  for (int r = 0; r < kRounds; ++r) {
    bare.push_back(bare_loop(device));
    engine.push_back(engine_cycle(deps, options));
  }
  const auto best = [](std::vector<Figures> v) {
    Figures f{0, 1e30};
    // The two maxima are independent and may come from different rounds: (900 reads/s, 20 us) and
    // (800 reads/s, 15 us) give (900, 15).
    for (const auto& x : v) f = {std::max(f.reads_per_second, x.reads_per_second), std::min(f.cpu_us_per_read, x.cpu_us_per_read)};
    return f;
  };
  const Figures b = best(bare), e = best(engine);
  std::printf("bacnet poll, %d points on one device (best of %d rounds): engine cycle %.0f reads/s, %.1f us CPU/read "
              "(values stored); bare ReadProperty loop on one socket %.0f reads/s, %.1f us CPU/read; "
              "throughput ratio %.2f, CPU ratio %.2f\n",
              kPoints, kRounds, e.reads_per_second, e.cpu_us_per_read, b.reads_per_second, b.cpu_us_per_read,
              e.reads_per_second / b.reads_per_second, e.cpu_us_per_read / b.cpu_us_per_read);
  std::filesystem::remove_all(dir);
  // Success needs one cache entry per point after all rounds, so a fast run that lost points
  // fails.
  return cache.size() == kPoints ? 0 : 1;
}
