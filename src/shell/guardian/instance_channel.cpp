/*
 * Carries a one-line request and a one-line reply over a UNIX stream socket in the application
 * data folder. The listening side binds the socket in its constructor and then serves one peer at
 * a time on its own thread, where the callback also runs. The asking side connects, sends the
 * request and compares the whole reply. Both build their address through the same helper and read
 * with a deadline. A pipe beside the socket wakes the thread, so that destruction does not wait
 * for the next peer.
 */
#include "shell/guardian/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "core/logging.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

// The folder may lie deeper than a socket address can name (108 bytes): the address goes
// through an open descriptor of the folder instead.
class SocketAddress {
 public:
  // The descriptor must stay open while the address is in use, because the path leads through this
  // process's own descriptor table.
  explicit SocketAddress(const std::filesystem::path& folder)
      : folder_fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (folder_fd_ < 0) return;
    const std::string path = "/proc/self/fd/" + std::to_string(folder_fd_) + "/" + kInstanceSocketFile;
    address_.sun_family = AF_UNIX;
    // The path always fits: 14 characters of "/proc/self/fd/", at most 10 digits, a slash, 16 for
    // the file name and the ending zero make 42 bytes.
    std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
  }
  ~SocketAddress() {
    if (folder_fd_ >= 0) ::close(folder_fd_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  bool ok() const { return folder_fd_ >= 0; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof(address_); }
  const char* path() const { return address_.sun_path; }

 private:
  int folder_fd_;
  sockaddr_un address_{};
};

int milliseconds_left(std::chrono::steady_clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  // Clamped to 0 because poll takes a negative timeout as "wait forever".
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads until a line end, the peer's end or the bound; what was read.
std::string read_line(int fd, std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  std::string text;
  while (text.find('\n') == std::string::npos && text.size() < 64) {
    pollfd p{fd, POLLIN, 0};
    // The time left is worked out anew in each round, so a peer sending single bytes cannot
    // stretch the bound.
    if (::poll(&p, 1, milliseconds_left(until)) <= 0) break;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// MSG_NOSIGNAL turns a peer that has already gone into a false result instead of a SIGPIPE that
// would end the process.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

InstanceChannel::InstanceChannel(const std::filesystem::path& folder, std::function<bool()> show_main)
    : folder_(folder), show_main_(std::move(show_main)) {
  auto log = core::logger(kShellLogTarget);
  const SocketAddress address(folder);
  if (!address.ok() || ::pipe2(wake_fds_, O_CLOEXEC) != 0) {
    log->warn("A second start cannot reach this one: {}", std::strerror(errno));
    return;
  }
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A file left by an earlier run that ended without removing it; this process holds the lock.
  ::unlink(address.path());
  if (listen_fd_ < 0 || ::bind(listen_fd_, address.get(), address.size()) != 0 || ::chmod(address.path(), 0600) != 0 ||
      ::listen(listen_fd_, 4) != 0) {
    log->warn("A second start cannot reach this one: {}", std::strerror(errno));
    if (listen_fd_ >= 0) ::close(listen_fd_);
    // Back to -1, so listening() is false and the destructor does not close the descriptor a
    // second time.
    listen_fd_ = -1;
    return;
  }
  thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

InstanceChannel::~InstanceChannel() {
  // The thread sits in poll without a timeout, so the stop request alone would not wake it; the
  // byte in the pipe does. The join comes before the descriptors are closed, since the thread
  // still uses them.
  if (thread_.joinable()) {
    thread_.request_stop();
    (void)!::write(wake_fds_[1], "x", 1);
    thread_.join();
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    std::error_code ignored;
    std::filesystem::remove(folder_ / kInstanceSocketFile, ignored);
  }
  for (const int fd : wake_fds_)
    if (fd >= 0) ::close(fd);
}

void InstanceChannel::serve(std::stop_token stop) {
  while (!stop.stop_requested()) {
    pollfd waits[2] = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before accept, so a stop wins over a peer that is already waiting.
    if ((waits[1].revents & POLLIN) != 0) return;
    const int peer = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    if (read_line(peer, std::chrono::seconds(2)) == kShowMainRequest) {
      core::console_line("[Startup] Another start of Tavrix asked for the main window");
      const bool shown = show_main_ && show_main_();
      (void)write_all(peer, shown ? kShownReply : kNoWindowReply);
    }
    ::close(peer);
  }
}

bool ask_running_instance_to_show_main(const std::filesystem::path& folder, std::chrono::milliseconds bound) {
  const SocketAddress address(folder);
  if (!address.ok()) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool shown = ::connect(fd, address.get(), address.size()) == 0 && write_all(fd, kShowMainRequest) &&
                     read_line(fd, bound) == kShownReply;
  ::close(fd);
  return shown;
}

}  // namespace tavrix::shell
