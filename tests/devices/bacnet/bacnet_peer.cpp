/*
 * Gives the BACnet tests something to talk to: a device run by node as a child process, an
 * in-process UDP responder on its own thread, and a thread moved into a fresh network namespace.
 * The device reports its port on its output, while the responder learns its port from the kernel.
 * Programs are looked up by hand because they are started by full path, and the same lookup and
 * launch serve both the namespace setup and ip_command.
 */
#include "devices/bacnet/bacnet_peer.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tavrix::devices::bacnet::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

// Looks through PATH first and then the sbin folders, which an ordinary user's PATH often leaves
// out. Throws when no executable is found, so callers never get an empty path.
std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const auto candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  for (const char* d : {"/usr/sbin", "/sbin"}) {
    const auto candidate = std::filesystem::path(d) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(name + " not found");
}

std::string peer_script() {
  return (std::filesystem::path(TAVRIX_SOURCE_DIR) / "tests/peers/bacnet/device.js").string();
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back into
// port. The caller owns the returned descriptor and must close it.
int bound_udp_socket(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// argv must start with a full path, as posix_spawn does not search PATH. The child inherits the
// calling thread's network namespace. Returns the exit code, or -1 when the program could not be
// started or was ended by a signal.
int run_program(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

BacnetDevicePeer::BacnetDevicePeer(nlohmann::json settings) {
  if (!settings.contains("address")) settings["address"] = "127.0.0.2";
  address_ = settings["address"].get<std::string>();
  process_ = std::make_unique<tavrix::testing::ChildProcess>(
      std::vector<std::string>{find_program("node"), peer_script(), settings.dump()});
  // The port is known only once the device prints this line, so the constructor waits for it.
  // Without it, the lines gathered so far go into the exception.
  const std::string line = process_->wait_line("LISTENING ");
  if (line.empty()) {
    std::string output;
    for (const auto& l : process_->lines()) output += l + "\n";
    throw std::runtime_error("BACnet device peer did not start (npm ci in tests/peers/bacnet?):\n" + output);
  }
  // "LISTENING " is 10 characters long, so "LISTENING 47808" leaves "47808" to parse.
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.find("LISTENING ") + 10)));
}

std::string BacnetDevicePeer::wait_write(const std::string& fragment) {
  return process_->wait_line("WRITE " + fragment, std::chrono::seconds(2));
}

UdpResponder::UdpResponder(Respond respond) : respond_(std::move(respond)) {
  fd_ = bound_udp_socket(port_);
  std::uint16_t other_port = 0;
  other_fd_ = bound_udp_socket(other_port);
  // The thread starts last because it uses both sockets from its first pass.
  thread_ = std::thread([this] {
    std::vector<std::uint8_t> buf(2048);
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms timeout bounds how long the loop can go without looking at stop_ while no
      // datagram arrives.
      if (::poll(&p, 1, 20) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      // Counted before respond_ runs, so a request that gets no answer still counts.
      ++requests_;
      for (const auto& answer : respond_({buf.begin(), buf.begin() + n})) {
        ::sendto(answer.from_other_socket ? other_fd_ : fd_, answer.bytes.data(), answer.bytes.size(), 0,
                 reinterpret_cast<sockaddr*>(&from), len);
      }
    }
  });
}

// The thread must be joined before the sockets close, since it may still be polling or sending on
// them.
UdpResponder::~UdpResponder() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
  ::close(other_fd_);
}

// Binds a socket only to learn a port that is free, then releases it.
std::uint16_t closed_udp_port() {
  std::uint16_t port = 0;
  const int fd = bound_udp_socket(port);
  ::close(fd);
  return port;
}

// A false result covers each setup step that fails, with why saying which; on success why is left
// untouched. The caller's thread stays in its own namespace and blocks until body is done.
bool run_in_network_namespace(const std::function<void()>& body, std::string& why) {
  bool permitted = true;
  std::exception_ptr failure;
  std::thread runner([&] {
    // Only this thread (and what it starts) moves into the new namespace.
    if (::unshare(CLONE_NEWNET) != 0) {
      permitted = false;
      why = std::string("network namespaces are not permitted here: ") + std::strerror(errno);
      return;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    ::ioctl(fd, SIOCGIFFLAGS, &ifr);
    // The flags just read are kept and IFF_UP is added to them.
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
    const bool up = ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    ::close(fd);
    if (!up) {
      permitted = false;
      why = "cannot bring up the loopback interface of the new namespace";
      return;
    }
    // Without a route the limited broadcast is unreachable in a namespace with only loopback.
    std::string ip;
    try {
      ip = find_program("ip");
    } catch (const std::exception&) {
      permitted = false;
      why = "the ip program (iproute2) is missing";
      return;
    }
    if (run_program({ip, "route", "add", "255.255.255.255/32", "dev", "lo", "src", "127.0.0.1"}) != 0) {
      permitted = false;
      why = "cannot add the broadcast route in the new namespace";
      return;
    }
    // An exception leaving a thread's function would end the process, so it is carried out and
    // thrown again in the caller after the join.
    try {
      body();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  runner.join();
  if (failure) std::rethrow_exception(failure);
  return permitted;
}

}  // namespace tavrix::devices::bacnet::testing

namespace tavrix::devices::bacnet::testing {

// Called from inside the body of run_in_network_namespace, this changes the new namespace, as the
// child inherits it from the thread. A missing ip program throws instead of returning false.
bool ip_command(std::vector<std::string> args) {
  args.insert(args.begin(), find_program("ip"));
  return run_program(std::move(args)) == 0;
}

}  // namespace tavrix::devices::bacnet::testing
