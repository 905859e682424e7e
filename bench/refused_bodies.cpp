// Resident memory of the HTTP server around bodies it refuses: eight clients at once send a body
// that is within the length limit but dense in values (past the decoded-size budget), then eight
// send a chunked body past the length limit. Printed per case: resident size before (the
// baseline, same run), the peak while the requests run, once every reply is read with the
// connections still open, and after they are closed. A refused body should cost little while it
// runs and nothing once its request is gone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "devices/modbus/malloc_arenas.h"
#include "http/body.h"
#include "http/server.h"

namespace {

using namespace tavrix;

constexpr int kClients = 8;

long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

double rss_mb() { return static_cast<double>(status_kib("VmRSS")) / 1024.0; }
double peak_mb() { return static_cast<double>(status_kib("VmHWM")) / 1024.0; }
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }


void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // the server refused and closed: the rest is not wanted
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads until a whole reply head and its Content-Length body are in; answers the status.
int read_status(int fd) {
  std::string in;
  char buf[4096];
  while (true) {
    const auto head_end = in.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      const auto cl = in.find("Content-Length: ");
      const std::size_t length = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
      if (in.size() >= head_end + 4 + length) break;
    }
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    in.append(buf, static_cast<std::size_t>(n));
  }
  return in.size() > 12 ? std::stoi(in.substr(9, 3)) : 0;
}

struct Figures {
  double before = 0, peak = 0, replied = 0, closed = 0;
  int refused = 0;
};

// `send` writes one request on an open connection.
template <class Send>
Figures run_case(http::Server& server, Send send) {
  Figures f;
  f.before = rss_mb();
  reset_peak();
  std::vector<int> fds(kClients, -1);
  std::vector<int> statuses(kClients, 0);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      fds[i] = bench::connect_to_loopback(server.port());
      if (fds[i] < 0) return;
      send(fds[i]);
      statuses[i] = read_status(fds[i]);
    });
  }
  for (auto& t : clients) t.join();
  for (int s : statuses) f.refused += s == 413 ? 1 : 0;
  f.replied = rss_mb();
  for (int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
  const auto deadline = bench::Clock::now() + std::chrono::seconds(10);
  while (server.open_connections() > 0 && bench::Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  f.closed = rss_mb();
  f.peak = peak_mb();
  return f;
}

void print(const char* name, const Figures& f) {
  std::printf("  %-36s before %7.1f MB  peak %7.1f MB  replied %7.1f MB  closed %7.1f MB  (%d/%d refused 413)\n", name,
              f.before, f.peak, f.replied, f.closed, f.refused, kClients);
}

}  // namespace

int main() {
  devices::modbus::bound_malloc_arenas();  // as the application does
  auto router = std::make_shared<http::Router>();
  router->post("/decode", [](http::Request& r) {
    auto decoded = http::decode_body<nlohmann::json>(r.header("content-type"), r.body);
    if (!decoded) return http::refusal(decoded);
    return http::Response::text(200, std::to_string(decoded.value->size()));
  });
  http::ServerOptions options;
  options.port = 0;
  http::Server server(options, router);
  if (!server.start().ok()) {
    std::fprintf(stderr, "server did not start\n");
    return 1;
  }
  const std::string port_text = std::to_string(server.port());

  // Eleven million empty objects: 33 MB of text, within the length limit, far past the budget.
  std::string dense = "[";
  dense.reserve(33'000'001);
  for (int i = 0; i < 11'000'000; ++i) dense += "{},";
  dense.back() = ']';
  const std::string dense_head = "POST /decode HTTP/1.1\r\nHost: 127.0.0.1:" + port_text +
                                 "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(dense.size()) +
                                 "\r\n\r\n";
  // 40 MiB in chunks of 1 MiB: no length to refuse it by before it is read.
  const std::string chunk(1u << 20, '1');
  char size_line[32];
  std::snprintf(size_line, sizeof size_line, "%zx\r\n", chunk.size());
  const std::string chunked_head = "POST /decode HTTP/1.1\r\nHost: 127.0.0.1:" + port_text +
                                   "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";

  std::printf("refused bodies, %d clients at once (resident size of this process)\n", kClients);
  print("dense body past the decoded budget", run_case(server, [&](int fd) {
          send_all(fd, dense_head);
          send_all(fd, dense);
        }));
  print("chunked body past the length limit", run_case(server, [&](int fd) {
          send_all(fd, chunked_head);
          for (int i = 0; i < 40; ++i) {
            send_all(fd, size_line);
            send_all(fd, chunk);
            send_all(fd, "\r\n");
          }
          send_all(fd, "0\r\n\r\n");
        }));
  print("dense body again", run_case(server, [&](int fd) {
          send_all(fd, dense_head);
          send_all(fd, dense);
        }));
  server.stop();
  return 0;
}
