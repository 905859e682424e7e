/*
 * Starts and stops the far ends that the Modbus tests talk to: child processes for pymodbus and
 * socat, and a thread that plays fixed bytes over TCP. A reader thread splits a child's output
 * into lines, and wait_line searches them. The process peers wait in their constructors for the
 * line that shows the child is ready and throw without it, so a constructed peer can be used at
 * once.
 */
#include "devices/modbus/peers.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "testing/time_scale.h"

// POSIX leaves it to the program to declare this variable; the child inherits the environment
// through it.
extern char** environ;

namespace tavrix::testing {
namespace {

std::string peer_script() {
  return (std::filesystem::path(TAVRIX_SOURCE_DIR) / "tests/peers/modbus_peer.py").string();
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams go into the one pipe, since socat writes its notices to standard error.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> args;
  // The pointers reach into argv's strings, which live until the spawn is done; the list must end
  // with a null.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  // The peer starts with no signal blocked and default dispositions, whatever the spawning
  // thread has (GTK and the application block some), so SIGTERM ends it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // posix_spawn does not search PATH, so argv[0] has to be a path. It returns the error number
  // instead of setting errno.
  const int rc = ::posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  fd_ = fds[0];
  // The parent's copy of the write end is closed by now, so read returns 0 once the child's side
  // is gone, and the thread ends.
  reader_ = std::thread([this] {
    std::string partial;
    char buf[4096];
    while (true) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      // A read may stop inside a line: "PORT 50" and then "20\n" must give the single line "PORT
      // 5020".
      partial.append(buf, static_cast<std::size_t>(n));
      std::size_t nl;
      while ((nl = partial.find('\n')) != std::string::npos) {
        {
          std::lock_guard lock(mutex_);
          lines_.push_back(partial.substr(0, nl));
        }
        cv_.notify_all();
        partial.erase(0, nl + 1);
      }
    }
  });
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    // A peer that ignores SIGTERM is killed after a bound, so a test never hangs here.
    const auto deadline = deadline_after(std::chrono::seconds(5));
    // With WNOHANG, waitpid returns 0 while the child still runs, and its id once it has been
    // reaped.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The reader uses fd_, so it has to finish before the descriptor is closed.
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) ::close(fd_);
}

std::string ChildProcess::wait_line(const std::string& needle, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::string found;
  // The search covers all lines since the start, so one printed before the call is found too, and
  // a repeated call gives the same line again.
  cv_.wait_for(lock, scaled(timeout), [&] {
    for (const auto& l : lines_) {
      if (l.find(needle) != std::string::npos) {
        found = l;
        return true;
      }
    }
    return false;
  });
  return found;
}

std::vector<std::string> ChildProcess::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

PymodbusTcpPeer::PymodbusTcpPeer(const std::string& preset)
    : process_({"/usr/bin/python3", peer_script(), "tcp", "--preset", preset}) {
  const std::string line = process_.wait_line("PORT ");
  if (line.empty()) {
    std::string output;
    for (const auto& l : process_.lines()) output += l + "\n";
    throw std::runtime_error("pymodbus TCP peer did not start:\n" + output);
  }
  // Skips the five characters of "PORT ", so "PORT 5020" gives 5020.
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.find("PORT ") + 5)));
}

SocatPair::SocatPair() : process_({"/usr/bin/socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"}) {
  // By this line socat has announced both terminals; the first name found becomes a_, the second
  // b_.
  if (process_.wait_line("starting data transfer loop").empty()) throw std::runtime_error("socat did not start");
  std::regex pty("PTY is (/dev/pts/[0-9]+)");
  for (const auto& l : process_.lines()) {
    std::smatch m;
    if (std::regex_search(l, m, pty)) (a_.empty() ? a_ : b_) = m[1];
  }
  if (b_.empty()) throw std::runtime_error("socat gave no pty pair");
}

PymodbusRtuPeer::PymodbusRtuPeer(const std::string& device, int baud, const std::string& parity, int bytesize,
                                 int stopbits, const std::string& preset)
    : process_({"/usr/bin/python3", peer_script(), "rtu", device, "--baud", std::to_string(baud), "--parity",
                parity, "--bytesize", std::to_string(bytesize), "--stopbits", std::to_string(stopbits),
                "--preset", preset}) {
  if (process_.wait_line("READY").empty()) {
    std::string output;
    for (const auto& l : process_.lines()) output += l + "\n";
    throw std::runtime_error("pymodbus RTU peer did not start:\n" + output);
  }
}

ScriptedPeer::ScriptedPeer(std::string reply, bool close_after) {
  const LoopbackListener l = listen_on_loopback(1);
  listen_ = l.fd;
  port_ = l.port;
  thread_ = std::thread([this, reply = std::move(reply), close_after] {
    client_ = ::accept(listen_, nullptr, nullptr);
    if (client_ < 0) return;
    // Twelve bytes are a whole read request: a 7-byte header, the function code, the address and
    // the count.
    char buf[12];
    std::size_t got = 0;
    // TCP may deliver the request in pieces; if the client closes early, what came so far is kept.
    while (got < sizeof buf) {
      const ssize_t n = ::recv(client_, buf + got, sizeof buf - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    request_.assign(buf, got);
    // MSG_NOSIGNAL turns a send to a client that has gone into an error, where SIGPIPE would end
    // the test program.
    if (!reply.empty()) ::send(client_, reply.data(), reply.size(), MSG_NOSIGNAL);
    if (close_after) ::shutdown(client_, SHUT_RDWR);
  });
}

ScriptedPeer::~ScriptedPeer() {
  ::shutdown(listen_, SHUT_RDWR);
  // Shutting down the listener first wakes a thread still in accept, so this join returns even
  // when no client came.
  thread_.join();
  if (client_ >= 0) ::close(client_);
  ::close(listen_);
}

std::string ScriptedPeer::request() {
  // The join makes request_ complete before it is read. An empty thread takes its place, so the
  // destructor or another call can join again.
  thread_.join();
  thread_ = std::thread([] {});
  return request_;
}

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

// The length field counts the unit id as well as the PDU: 6 gives 7, sent as the bytes 0 and 7.
std::string modbus_header(int pdu_length) {
  return bytes({0, 1, 0, 0, (pdu_length + 1) >> 8, (pdu_length + 1) & 0xFF, 1});
}

}  // namespace tavrix::testing
