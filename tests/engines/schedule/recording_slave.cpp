/*
 * Runs a Modbus TCP slave on a free loopback port and keeps a log of the single coil and register
 * writes it gets. The constructor listens before it starts the thread, so a client can connect as
 * soon as the object exists. That thread polls the listener and the clients, logs a write and then
 * lets libmodbus apply and answer it. Log and registers share one mutex with the reading methods.
 */
#include "engines/schedule/recording_slave.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tavrix::engines::schedule::testing {

RecordingSlave::RecordingSlave() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 8) != 0)
    throw std::runtime_error("slave: cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  // Port 0 let the kernel choose, so the real number is known only after the bind.
  port_ = ntohs(addr.sin_port);
  ctx_ = modbus_new_tcp("127.0.0.1", port_);
  map_ = modbus_mapping_new(1000, 1000, 1000, 1000);
  thread_ = std::thread([this] { serve(); });
}

RecordingSlave::~RecordingSlave() {
  // The poll times out after 20 ms, so the thread soon sees the flag; it must end before the
  // socket, map and context it uses are released.
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
  modbus_mapping_free(map_);
  modbus_free(ctx_);
}

std::vector<ReceivedWrite> RecordingSlave::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

std::uint16_t RecordingSlave::holding(int address) const {
  std::lock_guard lock(mutex_);
  return map_->tab_registers[address];
}

bool RecordingSlave::coil(int address) const {
  std::lock_guard lock(mutex_);
  return map_->tab_bits[address] != 0;
}

void RecordingSlave::serve() {
  std::vector<int> clients;
  std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
  while (!stop_) {
    std::vector<pollfd> fds{{listen_fd_, POLLIN, 0}};
    for (int c : clients) fds.push_back({c, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      const int c = ::accept(listen_fd_, nullptr, nullptr);
      if (c >= 0) clients.push_back(c);
    }
    // Walks the polled list, not clients, so erasing a client below does not disturb the loop.
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const int c = fds[i].fd;
      modbus_set_socket(ctx_, c);
      const int rc = modbus_receive(ctx_, query);
      if (rc > 0) {
        // MBAP header: transaction, protocol, length (2 bytes each), then the unit id.
        const int h = modbus_get_header_length(ctx_);
        // Held over both the log entry and the reply: a test that sees a write in writes() also
        // finds it applied in holding() or coil().
        std::lock_guard lock(mutex_);
        const std::uint8_t fc = query[h];
        if (rc >= h + 5 && (fc == 5 || fc == 6)) {
          // Values are big-endian: bytes 0x04 0xD2 give 4 * 256 + 210 = 1234.
          writes_.push_back(ReceivedWrite{query[h - 1], fc, static_cast<std::uint16_t>(query[h + 1] << 8 | query[h + 2]),
                                          static_cast<std::uint16_t>(query[h + 3] << 8 | query[h + 4])});
        }
        modbus_reply(ctx_, query, rc, map_);
      } else if (rc == -1) {
        ::close(c);
        std::erase(clients, c);
      }
    }
  }
  for (int c : clients) ::close(c);
}

}  // namespace tavrix::engines::schedule::testing
