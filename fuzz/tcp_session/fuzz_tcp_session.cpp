// A Modbus TCP device's answer, as TcpSession takes it in: one request over a real loopback
// connection, then the device's bytes arriving in pieces. The input is
//   function (1-6 or 16 by the first byte), unit, address (2 bytes), count or value (2 bytes;
//   for fc 16 the first register, the low bits of the next byte also the number of registers),
//   piece size (0: all at once), then the bytes the device sends before it closes.
// Oracle: libmodbus, the reference the session follows, gets the same bytes on a connection of
// its own, and both must send the same request and come to the same errno and values (but for
// the single writes' echo, which the session checks and this libmodbus does not).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <modbus/modbus.h>

#include "devices/modbus/tcp_session.h"

namespace modbus = tavrix::devices::modbus;

namespace {

int listener = -1;
std::uint16_t listener_port = 0;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_tcp_session: %s (errno %d)\n", what, errno);
  std::abort();
}

// The device's end of the connection just made. Closed with a reset, so that millions of
// connections leave no TIME_WAIT behind.
int accept_device() {
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) fail("accept");
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  return fd;
}

constexpr std::size_t kLongestRequest = 13 + 2 * 4;  // fc 16 with four registers

// The request as far as `length` bytes of it arrive.
std::size_t request_at(int device, std::uint8_t (&buffer)[kLongestRequest], std::size_t length) {
  std::size_t got = 0;
  while (got < length) {
    pollfd p{device, POLLIN, 0};
    if (::poll(&p, 1, 1000) != 1) break;
    const ssize_t n = ::recv(device, buffer + got, length - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void send_all(int device, std::string_view bytes) {
  if (!bytes.empty() && ::send(device, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
    fail("send to the session");
}

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 1000) == 1;
}

struct Outcome {
  int err = 0;
  std::vector<std::uint16_t> values;
  std::uint8_t request[kLongestRequest]{};
  std::size_t request_size = 0;
};

struct Exchange {
  std::uint8_t fc;
  std::uint8_t unit;
  std::uint16_t address;
  std::uint16_t count_or_value;
  std::vector<std::uint16_t> words;  // fc 16
  std::size_t piece;
  std::string_view reply;

  std::size_t request_length() const { return fc == 16 ? 13 + 2 * words.size() : 12; }
};

Outcome through_session(const Exchange& x) {
  Outcome o;
  modbus::TcpSession session;
  if (!session.begin_connect({"127.0.0.1", listener_port})) fail("connect");
  const int device = accept_device();
  if (session.connecting()) {
    pollfd p{session.fd(), POLLOUT, 0};
    if (::poll(&p, 1, 1000) != 1 || session.finish_connect() != 0) fail("finish_connect");
  }
  o.err = x.fc == 16 ? session.send_write(x.unit, x.address, modbus::EncodedWrite{16, x.words, 0})
                     : session.send_request(x.unit, x.fc, x.address, x.count_or_value);
  if (o.err == 0) {
    o.request_size = request_at(device, o.request, x.request_length());
    std::optional<int> answer;
    for (std::size_t i = 0; i < x.reply.size() && !answer; i += x.piece) {
      send_all(device, x.reply.substr(i, x.piece));
      if (!readable(session.fd())) fail("a piece sent never arrived");
      answer = session.receive(o.values);
    }
    if (!answer) {
      ::shutdown(device, SHUT_WR);
      if (!readable(session.fd())) fail("the close never arrived");
      answer = session.receive(o.values);
      if (!answer) fail("the session waits on a closed connection");
    }
    o.err = *answer;
    if (o.err != 0) o.values.clear();
  }
  ::close(device);
  session.close();
  return o;
}

Outcome through_libmodbus(const Exchange& x) {
  Outcome o;
  // libmodbus refuses these before sending as the session does, but prints every refusal.
  if ((x.fc <= 2 && x.count_or_value > MODBUS_MAX_READ_BITS) ||
      ((x.fc == 3 || x.fc == 4) && x.count_or_value > MODBUS_MAX_READ_REGISTERS)) {
    o.err = EMBMDATA;
    return o;
  }
  modbus_t* ctx = modbus_new_tcp("127.0.0.1", listener_port);
  if (ctx == nullptr || modbus_set_slave(ctx, x.unit) != 0) fail("modbus_new_tcp");
  modbus_set_response_timeout(ctx, 1, 0);
  if (modbus_connect(ctx) != 0) fail("modbus_connect");
  const int device = accept_device();
  // Everything the device says is waiting before the request goes out, then the device closes:
  // libmodbus reads it without ever meeting its time-out.
  send_all(device, x.reply);
  ::shutdown(device, SHUT_WR);
  const std::uint16_t n = x.count_or_value;
  std::vector<std::uint8_t> bits(n);
  o.values.resize(n);
  int rc = -1;
  switch (x.fc) {
    case 1: rc = modbus_read_bits(ctx, x.address, n, bits.data()); break;
    case 2: rc = modbus_read_input_bits(ctx, x.address, n, bits.data()); break;
    case 3: rc = modbus_read_registers(ctx, x.address, n, o.values.data()); break;
    case 4: rc = modbus_read_input_registers(ctx, x.address, n, o.values.data()); break;
    case 5: rc = modbus_write_bit(ctx, x.address, n != 0); break;
    case 6: rc = modbus_write_register(ctx, x.address, n); break;
    default: rc = modbus_write_registers(ctx, x.address, static_cast<int>(x.words.size()), x.words.data()); break;
  }
  o.err = rc < 0 ? errno : 0;
  if (rc < 0 || x.fc >= 5) {
    o.values.clear();
  } else if (x.fc <= 2) {
    o.values.assign(bits.begin(), bits.begin() + rc);
  } else {
    o.values.resize(static_cast<std::size_t>(rc));
  }
  o.request_size = request_at(device, o.request, x.request_length());
  ::close(device);
  modbus_close(ctx);
  modbus_free(ctx);
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    fail("listen on loopback");
  listener_port = ntohs(a.sin_port);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  Exchange x{};
  x.fc = data[0] % 7 == 6 ? 16 : static_cast<std::uint8_t>(1 + data[0] % 7);
  // 1-247: libmodbus takes no other unit over TCP but the broadcast 0, which it answers itself.
  x.unit = static_cast<std::uint8_t>(1 + data[1] % 247);
  x.address = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
  x.count_or_value = static_cast<std::uint16_t>((data[4] << 8) | data[5]);
  // Counts up to one past the most a request may ask for, so that the refusal is met too.
  if (x.fc <= 2) x.count_or_value %= MODBUS_MAX_READ_BITS + 2;
  if (x.fc == 3 || x.fc == 4) x.count_or_value %= MODBUS_MAX_READ_REGISTERS + 2;
  if (x.fc == 16) {
    // One to four registers, as the widest data type writes.
    for (std::uint16_t i = 0; i <= (data[5] & 3); ++i) x.words.push_back(static_cast<std::uint16_t>(x.count_or_value + i));
  }
  x.reply = std::string_view(reinterpret_cast<const char*>(data) + 7, size - 7);
  x.piece = data[6] == 0 ? x.reply.size() + 1 : data[6];

  const Outcome got = through_session(x);
  Outcome want = through_libmodbus(x);
  // One check the session makes beyond the libmodbus installed here (3.1.6): the answer to a
  // write must echo the address and value written (fc 16: the address and quantity).
  if (x.fc >= 5 && want.err == 0 && std::memcmp(x.reply.data() + 8, want.request + 8, 4) != 0) want.err = EMBBADDATA;
  if (got.err != want.err || got.values != want.values || got.request_size != want.request_size ||
      std::memcmp(got.request, want.request, got.request_size) != 0) {
    std::fprintf(stderr, "fuzz_tcp_session: fc %d: the session gives errno %d and %zu values, libmodbus %d and %zu\n",
                 x.fc, got.err, got.values.size(), want.err, want.values.size());
    std::abort();
  }
  return 0;
}
