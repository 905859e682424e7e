// Asio opens and accepts sockets without close-on-exec, so every program the process starts (a
// web helper of the windows, a launched program) would keep copies of its ports. These make the
// descriptor with the flag set at once, leaving no moment in which a start could copy it.
#pragma once
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <boost/asio/error.hpp>
#include <boost/system/error_code.hpp>

namespace tavrix::http {

// socket.open(protocol, ec), close-on-exec.
template <typename Socket>
void open_cloexec(Socket& socket, const typename Socket::protocol_type& protocol, boost::system::error_code& ec) {
  const int fd = ::socket(protocol.family(), protocol.type() | SOCK_CLOEXEC, protocol.protocol());
  if (fd < 0) {
    ec.assign(errno, boost::asio::error::get_system_category());
    return;
  }
  socket.assign(protocol, fd, ec);
  if (ec) ::close(fd);
}

// One connection taken from a non-blocking listening socket into `socket`, close-on-exec.
// would_block is reported when the queue is empty again.
template <typename Acceptor, typename Socket>
void accept_cloexec(Acceptor& acceptor, Socket& socket, boost::system::error_code& ec) {
  int fd = -1;
  do {
    fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    ec.assign(errno == EAGAIN ? EWOULDBLOCK : errno, boost::asio::error::get_system_category());
    return;
  }
  socket.assign(acceptor.local_endpoint().protocol(), fd, ec);
  if (ec) ::close(fd);
}

}  // namespace tavrix::http
