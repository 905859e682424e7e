/*
 * Runs a Modbus TCP device on one thread, which polls the listening socket and its clients and
 * answers from a register map. Test threads share the map and the list of writes with it under a
 * mutex; the counters and switches are atomics. A single write is recorded before it is answered,
 * so a client that has its reply can already find the write in the list. Destruction stops and
 * joins the thread before freeing what it uses.
 */
#include "testing/modbus_slave.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace tavrix::testing {

LibmodbusServer::LibmodbusServer(int size) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // the kernel picks the port
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 16) != 0) {
    throw std::runtime_error("libmodbus test server cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // This context opens no socket of its own; serve() lends it one client socket at a time.
  ctx_ = modbus_new_tcp("127.0.0.1", port_);
  map_ = modbus_mapping_new(size, size, size, size);
  // Started last, because the thread uses the socket, context and map at once.
  thread_ = std::thread([this] { serve(); });
}

LibmodbusServer::~LibmodbusServer() {
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
  modbus_mapping_free(map_);
  modbus_free(ctx_);
}

// The address indexes the table directly, so it must lie between 0 and size - 1, as in the other
// accessors.
void LibmodbusServer::set_holding(int a, std::uint16_t v) {
  std::lock_guard lock(mutex_);
  map_->tab_registers[a] = v;
}
std::uint16_t LibmodbusServer::holding(int a) const {
  std::lock_guard lock(mutex_);
  return map_->tab_registers[a];
}
void LibmodbusServer::set_input(int a, std::uint16_t v) {
  std::lock_guard lock(mutex_);
  map_->tab_input_registers[a] = v;
}
void LibmodbusServer::set_coil(int a, bool on) {
  std::lock_guard lock(mutex_);
  map_->tab_bits[a] = on ? 1 : 0;
}
bool LibmodbusServer::coil(int a) const {
  std::lock_guard lock(mutex_);
  return map_->tab_bits[a] != 0;
}
void LibmodbusServer::set_discrete(int a, bool on) {
  std::lock_guard lock(mutex_);
  map_->tab_input_bits[a] = on ? 1 : 0;
}
std::vector<ReceivedWrite> LibmodbusServer::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void LibmodbusServer::record_write(const std::uint8_t* query, int length) {
  // MBAP header: transaction, protocol, length (2 bytes each), then the unit id.
  const int h = modbus_get_header_length(ctx_);
  const std::uint8_t fc = query[h];
  // A single write needs five bytes after the header: function code, two of address, two of value.
  if (length < h + 5 || (fc != 5 && fc != 6)) return;
  std::lock_guard lock(mutex_);
  // Values arrive high byte first: 0x01 0x2C gives 1 << 8 | 44 = 300. The unit id is the header's
  // last byte, hence h - 1.
  writes_.push_back(ReceivedWrite{query[h - 1], fc, static_cast<std::uint16_t>(query[h + 1] << 8 | query[h + 2]),
                                  static_cast<std::uint16_t>(query[h + 3] << 8 | query[h + 4])});
}

void LibmodbusServer::serve() {
  std::vector<int> clients;
  std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
  while (!stop_) {
    // The exchange clears the flag as it reads it, so one request drops clients once. Doing this
    // before the poll list is built keeps closed descriptors out of it.
    if (drop_.exchange(false)) {
      for (int c : clients) ::close(c);
      clients.clear();
      open_clients_ = 0;
    }
    std::vector<pollfd> fds{{listen_fd_, POLLIN, 0}};
    for (int c : clients) fds.push_back({c, POLLIN, 0});
    // The 20 ms timeout bounds how long an idle loop takes to notice the stop and drop flags.
    if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      const int c = ::accept(listen_fd_, nullptr, nullptr);
      if (c >= 0) {
        clients.push_back(c);
        ++accepted_;
        open_clients_ = clients.size();
      }
    }
    // Entry 0 is the listener. The loop walks fds, not clients, so erasing a client below does not
    // disturb it, and one accepted just now waits for the next pass.
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const int c = fds[i].fd;
      modbus_set_socket(ctx_, c);
      const int rc = modbus_receive(ctx_, query);
      if (rc > 0) {
        ++requests_;
        record_write(query, rc);
        // A silent device still counts and records what it receives.
        if (!silent_) {
          std::lock_guard lock(mutex_);
          modbus_reply(ctx_, query, rc, map_);
        }
      } else if (rc == -1) {
        ::close(c);
        clients.erase(std::find(clients.begin(), clients.end(), c));
        open_clients_ = clients.size();
      }
    }
  }
  for (int c : clients) ::close(c);
}

bool write_holding_register(std::uint16_t port, int address, int value) {
  modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
  if (ctx == nullptr) return false;
  modbus_set_slave(ctx, 1);
  // libmodbus returns the number of registers written, so 1 means the device confirmed it.
  const bool done = modbus_connect(ctx) == 0 && modbus_write_register(ctx, address, value) == 1;
  modbus_close(ctx);
  modbus_free(ctx);
  return done;
}

}  // namespace tavrix::testing
