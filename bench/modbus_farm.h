// The in-process Modbus TCP devices of the plant benches: one thread serves them all.
#pragma once
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <modbus/modbus.h>

namespace tavrix::bench {

// One turn of the farm: waits up to 20 ms, takes new connections (`make_client(fd, device)`),
// hands each query that came in to `answer(client, device, query, length)` and forgets the
// connections that closed. Device holds listen_fd and ctx; Client holds fd and device, the index
// of its device.
template <class Device, class Client, class MakeClient, class Answer>
void serve_modbus_turn(std::vector<Device>& devices, std::vector<Client>& clients, MakeClient&& make_client,
                       Answer&& answer) {
  std::vector<pollfd> fds;
  for (const auto& d : devices) fds.push_back({d.listen_fd, POLLIN, 0});
  for (const auto& c : clients) fds.push_back({c.fd, POLLIN, 0});
  if (::poll(fds.data(), fds.size(), 20) <= 0) return;
  const std::size_t listening = devices.size();
  const std::size_t known = clients.size();  // the new ones below are not in fds yet
  for (std::size_t d = 0; d < listening; ++d) {
    if (!(fds[d].revents & POLLIN)) continue;
    const int c = ::accept(devices[d].listen_fd, nullptr, nullptr);
    if (c >= 0) clients.push_back(make_client(c, d));
  }
  std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
  std::vector<int> closed;
  for (std::size_t i = 0; i < known; ++i) {
    if (!(fds[listening + i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    Client& c = clients[i];
    Device& d = devices[c.device];
    modbus_set_socket(d.ctx, c.fd);
    const int rc = modbus_receive(d.ctx, query);
    if (rc == -1) {
      ::close(c.fd);
      closed.push_back(c.fd);
      continue;
    }
    if (rc > 0) answer(c, d, query, rc);
  }
  std::erase_if(clients, [&](const Client& c) { return std::find(closed.begin(), closed.end(), c.fd) != closed.end(); });
}

}  // namespace tavrix::bench
