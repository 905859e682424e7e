/*
 * Carries out single Modbus TCP exchanges described by a JSON body and answers with a JSON object.
 * Missing or unusable keys are replaced by defaults, then a socket is connected, the request sent,
 * and the reply read in two steps: the 7-byte header, whose length field sets the size of the PDU
 * read after it. The PDU is checked for an exception and for its byte count before points are made
 * from it. The socket closes itself on each return path.
 */
#include "devices/modbus/probe_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "http/status_reply.h"

namespace tavrix::devices::modbus {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kEndOfStreamText = "unexpected end of file";

enum class Io { kOk, kError, kTimeout };

struct Outcome {
  Io io = Io::kOk;
  std::string error;
};

// Clamped at zero because poll takes a negative time-out as waiting without end. Part milliseconds
// are dropped, so 0.6 ms becomes 0 and poll checks once without waiting.
int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Closes the socket when it goes.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// Tries the resolved addresses in turn until one connects; the waits of all attempts share one
// deadline. `out` receives the descriptor only on success, otherwise the outcome describes the
// last address tried.
Outcome connect_within(const std::string& host, std::uint16_t port, std::chrono::milliseconds deadline_in,
                       Socket& out) {
  const auto deadline = Clock::now() + deadline_in;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
    return {Io::kError, ::gai_strerror(rc)};
  Outcome last{Io::kError, "no address"};
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    Socket s;
    s.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s.fd < 0) {
      last = {Io::kError, std::strerror(errno)};
      continue;
    }
    if (::connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        last = {Io::kError, std::strerror(errno)};
        continue;
      }
      pollfd p{s.fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, remaining_ms(deadline));
      if (ready == 0) {
        // The shared deadline is used up, so further addresses would get no time to connect.
        last = {Io::kTimeout, {}};
        break;
      }
      int err = 0;
      socklen_t len = sizeof err;
      ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len);
      // poll also wakes for a connection that failed, so readiness alone proves nothing; SO_ERROR
      // holds the result of the non-blocking connect.
      if (ready < 0 || err != 0) {
        last = {Io::kError, std::strerror(ready < 0 ? errno : err)};
        continue;
      }
    }
    // Blocking from here on: the frame write has no deadline, the reads poll their own.
    ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
    out.fd = s.fd;
    // `out` owns the descriptor now; without this reset the destructor of `s` would close it.
    s.fd = -1;
    last = {Io::kOk, {}};
    break;
  }
  ::freeaddrinfo(found);
  return last;
}

// The deadline covers all n bytes together, so data trickling in does not extend it. On failure
// `out` may hold the part already received.
Outcome read_exact(int fd, std::size_t n, std::chrono::milliseconds within, std::string& out) {
  const auto deadline = Clock::now() + within;
  out.clear();
  char buf[512];
  while (out.size() < n) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, remaining_ms(deadline));
    if (ready == 0) return {Io::kTimeout, {}};
    if (ready < 0) return {Io::kError, std::strerror(errno)};
    // Capped at what is still missing, so that bytes of the next read stay in the socket: with n =
    // 7 and 3 bytes held, at most 4 are taken.
    const ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
    if (got == 0) return {Io::kError, kEndOfStreamText};
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return {Io::kError, std::strerror(errno)};
    }
    out.append(buf, static_cast<std::size_t>(got));
  }
  return {};
}

std::uint8_t byte_at(const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Needs a PDU of at least 2 bytes that holds as much data as its count byte says;
// discover_tags_native checks both first. The address is relative and the name absolute: offset
// 100, position 3 gives address 3 and Point_103.
json points_of(std::uint8_t fc, std::uint16_t offset, std::uint16_t length, const std::string& pdu) {
  json points = json::array();
  const std::size_t count = byte_at(pdu, 1);
  const std::size_t available = pdu.size() - 2;
  auto add = [&](std::size_t position, int value) {
    points.push_back({{"address", position}, {"name", fmt::format("Point_{}", offset + position)},
                      {"value", value}, {"status", "OK"}});
  };
  if (fc == 1 || fc == 2) {
    // Bits are packed eight to a byte, lowest first: i = 10 reads bit 2 of pdu[3]. Padding bits
    // past the requested length are not reported.
    for (std::size_t i = 0; i < length && i / 8 < available; ++i) add(i, (byte_at(pdu, 2 + i / 8) >> (i % 8)) & 1);
  } else if (fc == 3 || fc == 4) {
    for (std::size_t j = 0; j < count / 2; ++j) {
      // High byte first, then read as signed: bytes 0xFF 0xFE make 0xFFFE, reported as -2.
      const auto word = static_cast<std::uint16_t>((byte_at(pdu, 2 + 2 * j) << 8) | byte_at(pdu, 3 + 2 * j));
      add(j, static_cast<std::int16_t>(word));
    }
  }
  return points;
}

}  // namespace

// Numbers too large for the width wrap: 300 at width 8 gives 44. Negative, fractional and
// non-numeric values give the fallback, which is not cut. Width 64 skips the mask, since a shift
// by 64 is undefined.
std::uint64_t integer_key(const json& body, const char* key, std::uint64_t fallback, int width_bits) {
  if (!body.is_object()) return fallback;
  auto it = body.find(key);
  if (it == body.end()) return fallback;
  std::uint64_t v;
  if (it->is_number_unsigned()) {
    v = it->get<std::uint64_t>();
  } else if (it->is_number_integer() && it->get<std::int64_t>() >= 0) {
    v = static_cast<std::uint64_t>(it->get<std::int64_t>());
  } else {
    return fallback;
  }
  return width_bits >= 64 ? v : v & ((std::uint64_t{1} << width_bits) - 1);
}

// Text wraps like a number does: "65538" gives 2. Text that does not parse gives the fallback.
std::uint16_t port_key(const json& body, std::uint16_t fallback) {
  if (body.is_object()) {
    if (auto it = body.find("port"); it != body.end() && it->is_string()) {
      // Read within 64 bits, then wrapped to the port's 16.
      const auto v = core::parse_u64(it->get_ref<const std::string&>());
      return v ? static_cast<std::uint16_t>(*v & 0xFFFF) : fallback;
    }
  }
  return static_cast<std::uint16_t>(integer_key(body, "port", fallback, 16));
}

std::string text_key(const json& body, const char* key, const std::string& fallback) {
  if (!body.is_object()) return fallback;
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

// Transaction id 1, protocol id 0, then a length of 6 for the bytes after it. Both 16-bit values
// go high byte first, so offset 300 becomes 1, 44.
std::string probe_frame(std::uint8_t slave, std::uint8_t fc, std::uint16_t offset, std::uint16_t length) {
  const std::uint8_t bytes[] = {0, 1, 0, 0, 0, 6, slave, fc,
                                static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset & 0xFF),
                                static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

json modbus_success(json extra) {
  extra["status"] = "success";
  extra["success"] = true;
  return extra;
}

json modbus_error(const std::string& message) {
  return json{{"status", "error"}, {"success", false}, {"message", message}};
}

json discover_tags_native(const json& body, const ProbeDeadlines& deadlines) {
  const std::string ip = text_key(body, "ip", "127.0.0.1");
  const std::uint16_t port = port_key(body);
  const auto slave = static_cast<std::uint8_t>(integer_key(body, "slaveId", 1, 8));
  const auto fc = static_cast<std::uint8_t>(integer_key(body, "fc", 3, 8));
  const auto offset = static_cast<std::uint16_t>(integer_key(body, "offset", 0, 16));
  const auto length = static_cast<std::uint16_t>(integer_key(body, "length", 20, 16));
  const std::string comm_type = text_key(body, "commType", "tcp");
  core::console_line(fmt::format("{} discover_tags_native: {}:{} slave={} fc={} offset={} len={} type={}",
                                 http::kApiLogPrefix, ip, port, slave, fc, offset, length, comm_type));
  if (comm_type == "rtu") return modbus_error(kRtuDiscoveryRefusedText);

  const std::string frame = probe_frame(slave, fc, offset, length);
  const std::string address = fmt::format("{}:{}", ip, port);
  Socket socket;
  if (auto c = connect_within(ip, port, deadlines.connect, socket); c.io != Io::kOk) {
    if (c.io == Io::kTimeout) return modbus_error(fmt::format(kProbeConnectTimeoutText, address));
    return modbus_error(fmt::format(kProbeConnectFailedText, address, c.error));
  }
  std::size_t sent = 0;
  // send may accept only part of the frame, so the loop continues from there. MSG_NOSIGNAL makes a
  // closed connection an error return instead of a SIGPIPE.
  while (sent < frame.size()) {
    const ssize_t n = ::send(socket.fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return modbus_error(fmt::format(kProbeSendFailedText, n == 0 ? "write zero" : std::strerror(errno)));
    sent += static_cast<std::size_t>(n);
  }
  std::string header;
  if (auto r = read_exact(socket.fd, 7, deadlines.header, header); r.io != Io::kOk) {
    if (r.io == Io::kTimeout) return modbus_error(kProbeHeaderTimeoutText);
    return modbus_error(fmt::format(kProbeHeaderFailedText, r.error));
  }
  const unsigned length_field = (byte_at(header, 4) << 8) | byte_at(header, 5);
  // The length counts the unit id, already read as the seventh header byte, so one byte less
  // remains. The lower bound of 2 guarantees a function code in the PDU. Twenty registers give 1 +
  // 1 + 1 + 40 = 43, hence a PDU of 42 bytes.
  if (length_field < 2 || length_field > 512) return modbus_error(fmt::format(kProbeBadLengthText, length_field));
  std::string pdu;
  if (auto r = read_exact(socket.fd, length_field - 1, deadlines.pdu, pdu); r.io != Io::kOk) {
    if (r.io == Io::kTimeout) return modbus_error(kProbePduTimeoutText);
    return modbus_error(fmt::format(kProbePduFailedText, r.error));
  }
  const std::uint8_t function = byte_at(pdu, 0);
  // The high bit marks an exception: 0x83 answers function 3. Its code is shown as 0 when the
  // reply ends before it.
  if ((function & 0x80) != 0)
    return modbus_error(fmt::format(kProbeExceptionText, function, pdu.size() > 1 ? byte_at(pdu, 1) : 0));
  if (pdu.size() < 2) return modbus_error(kProbePduShortText);
  const std::size_t count = byte_at(pdu, 1);
  const std::size_t available = pdu.size() - 2;
  // points_of indexes registers by the count byte, so a count beyond the received data has to stop
  // here.
  if (available < count) return modbus_error(fmt::format(kProbeDataShortText, count, available));
  return modbus_success({{"tags", points_of(fc, offset, length, pdu)}});
}

// For a type other than "tcp" no connection is attempted; the answer is a success whose message is
// the type followed by a fixed note.
json test_connection(const json& body, std::chrono::milliseconds connect_deadline) {
  const std::string type = text_key(body, "type", "tcp");
  if (type != "tcp") return modbus_success({{"message", type + kTestOtherTypeNote}});
  const std::string ip = text_key(body, "ip", "127.0.0.1");
  const std::uint16_t port = port_key(body);
  const std::string address = fmt::format("{}:{}", ip, port);
  Socket socket;
  auto c = connect_within(ip, port, connect_deadline, socket);
  if (c.io == Io::kOk) return modbus_success({{"message", fmt::format(kTestConnectedText, address)}});
  if (c.io == Io::kTimeout) return modbus_error(kTestTimeoutText);
  return modbus_error(fmt::format(kTestFailedText, c.error));
}

}  // namespace tavrix::devices::modbus
