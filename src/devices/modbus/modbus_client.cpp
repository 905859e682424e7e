#include "devices/modbus/modbus_client.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include <modbus/modbus.h>

#include "core/number_text.h"
#include "core/text.h"

namespace tavrix::devices::modbus {
namespace {

void set_timeout(modbus_t* ctx, std::chrono::milliseconds t) {
  const auto ms = std::max<std::int64_t>(t.count(), 1);
  modbus_set_response_timeout(ctx, static_cast<std::uint32_t>(ms / 1000),
                              static_cast<std::uint32_t>((ms % 1000) * 1000));
}

IoResult classify(int err) {
  IoResult r;
  r.description = modbus_strerror(err);
  if (err == ETIMEDOUT) {
    r.kind = IoResult::Kind::kTimeout;
  } else if ((err > MODBUS_ENOBASE && err <= EMBXGTAR) || err == EMBUNKEXC) {
    r.kind = IoResult::Kind::kException;
  } else {
    r.kind = IoResult::Kind::kTransport;
  }
  return r;
}

std::chrono::milliseconds ceil_ms(std::uint32_t s, std::uint32_t us) {
  return std::chrono::milliseconds(std::int64_t{s} * 1000 + (us + 999) / 1000);
}

class LibmodbusLink final : public ModbusLink {
 public:
  LibmodbusLink(modbus_t* ctx, bool tcp) : ctx_(ctx), tcp_(tcp), slave_(modbus_get_slave(ctx)) {
    std::uint32_t s = 0, us = 0;
    if (modbus_get_byte_timeout(ctx, &s, &us) == 0) byte_timeout_ = ceil_ms(s, us);
  }
  ~LibmodbusLink() override {
    modbus_close(ctx_);
    modbus_free(ctx_);
  }
  LibmodbusLink(const LibmodbusLink&) = delete;
  LibmodbusLink& operator=(const LibmodbusLink&) = delete;

  void set_slave(std::uint8_t unit_id) override {
    if (modbus_set_slave(ctx_, unit_id) == 0) slave_ = unit_id;
  }

  IoResult read(std::uint8_t fc, std::uint16_t offset, std::uint16_t count,
                std::chrono::milliseconds timeout, std::vector<std::uint16_t>& out) override {
    out.clear();
    if (tcp_ && fc >= 1 && fc <= 4) return finish(tcp_read(fc, offset, count, timeout, out));
    set_timeout(ctx_, timeout);
    int n = -1;
    if (fc == 1 || fc == 2) {
      bits_.resize(std::max<std::size_t>(count, 1));
      n = fc == 1 ? modbus_read_bits(ctx_, offset, count, bits_.data())
                  : modbus_read_input_bits(ctx_, offset, count, bits_.data());
      if (n >= 0) out.assign(bits_.begin(), bits_.begin() + n);
    } else if (fc == 3 || fc == 4) {
      out.resize(std::max<std::size_t>(count, 1));
      n = fc == 3 ? modbus_read_registers(ctx_, offset, count, out.data())
                  : modbus_read_input_registers(ctx_, offset, count, out.data());
      out.resize(n >= 0 ? static_cast<std::size_t>(n) : 0);
    } else {
      return {IoResult::Kind::kTransport, "unsupported read function code"};
    }
    return finish(n);
  }

  IoResult write_coil(std::uint16_t address, bool on, std::chrono::milliseconds timeout) override {
    set_timeout(ctx_, timeout);
    return finish(modbus_write_bit(ctx_, address, on ? 1 : 0));
  }

  IoResult write_register(std::uint16_t address, std::uint16_t value,
                          std::chrono::milliseconds timeout) override {
    set_timeout(ctx_, timeout);
    return finish(modbus_write_register(ctx_, address, value));
  }

 private:
  IoResult finish(int rc) {
    if (rc >= 0) return {};
    IoResult r = classify(errno);
    // libmodbus leaves a late reply in the socket after a time-out; without a flush the next
    // request could take it for its own answer when slave id and length happen to match.
    if (r.kind != IoResult::Kind::kException) modbus_flush(ctx_);
    return r;
  }

  // A read over TCP as libmodbus makes it (the same request, checks and errno codes), with one
  // wait and one receive for a whole reply where libmodbus takes a select and a receive for each
  // part of it. Every system call counts at a port's cycle rate. The value count or -1 (errno).
  int tcp_read(std::uint8_t fc, std::uint16_t offset, std::uint16_t count, std::chrono::milliseconds timeout,
               std::vector<std::uint16_t>& out) {
    const bool bits = fc == 1 || fc == 2;
    if (count > (bits ? MODBUS_MAX_READ_BITS : MODBUS_MAX_READ_REGISTERS)) {
      errno = EMBMDATA;
      return -1;
    }
    tid_ = tid_ < UINT16_MAX ? tid_ + 1 : 0;
    const std::uint8_t req[12] = {static_cast<std::uint8_t>(tid_ >> 8), static_cast<std::uint8_t>(tid_ & 0xFF), 0, 0,
                                  0, 6, static_cast<std::uint8_t>(slave_), fc,
                                  static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset & 0xFF),
                                  static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)};
    const int fd = modbus_get_socket(ctx_);
    const ssize_t sent = ::send(fd, req, sizeof req, MSG_NOSIGNAL);
    if (sent == -1) return -1;
    if (sent != static_cast<ssize_t>(sizeof req)) {
      errno = EMBBADDATA;
      return -1;
    }

    // The reply's length as libmodbus reads it: the header and function code, then the part
    // the function code calls for, then the data the byte count announces.
    constexpr std::size_t kHeader = 7;
    std::uint8_t rsp[MODBUS_TCP_MAX_ADU_LENGTH];
    const std::size_t data_bytes = bits ? (count / 8) + (count % 8 ? 1 : 0) : std::size_t{count} * 2;
    std::size_t want = std::min<std::size_t>(kHeader + 2 + data_bytes, sizeof rsp);
    std::size_t got = 0;
    bool sized = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got < want) {
      auto wait = got == 0 || byte_timeout_.count() == 0
                      ? std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                      : byte_timeout_;
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
      if (ready == -1) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (ready == 0) {
        errno = ETIMEDOUT;
        return -1;
      }
      const ssize_t n = ::recv(fd, rsp + got, want - got, 0);
      if (n == 0) errno = ECONNRESET;
      if (n <= 0) {
        if (n == -1 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        return -1;
      }
      got += static_cast<std::size_t>(n);
      if (!sized && got >= kHeader + 2) {
        sized = true;
        const std::uint8_t f = rsp[kHeader];
        const std::size_t meta = f == 5 || f == 6 || f == 15 || f == 16 ? 4 : f == 22 ? 6 : 1;
        const std::size_t data = f <= 4 || f == 17 || f == 23 ? rsp[kHeader + 1] : 0;
        want = kHeader + 1 + meta + data;
        if (want > sizeof rsp) {
          errno = EMBBADDATA;
          return -1;
        }
      }
    }
    if (got > want) got = want;  // a reply shorter than the one asked for, read in one go

    // libmodbus's checks, in its order.
    if (rsp[0] != req[0] || rsp[1] != req[1] || (rsp[2] != 0 && rsp[3] != 0)) {
      errno = EMBBADDATA;
      return -1;
    }
    const std::uint8_t function = rsp[kHeader];
    if (function >= 0x80) {
      errno = got == kHeader + 2 && function - 0x80 == fc && rsp[kHeader + 1] < MODBUS_EXCEPTION_MAX
                  ? MODBUS_ENOBASE + rsp[kHeader + 1]
                  : EMBBADEXC;
      return -1;
    }
    const std::size_t announced = rsp[kHeader + 1];
    if (got != kHeader + 2 + data_bytes || function != fc ||
        (bits ? announced != data_bytes : announced / 2 != count)) {
      errno = EMBBADDATA;
      return -1;
    }
    const std::uint8_t* data = rsp + kHeader + 2;
    if (bits) {
      out.resize(count);
      for (std::size_t i = 0; i < count; ++i) out[i] = (data[i / 8] >> (i % 8)) & 1;
    } else {
      out.resize(count);
      for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint16_t>((data[2 * i] << 8) | data[2 * i + 1]);
    }
    return count;
  }

  modbus_t* ctx_;
  bool tcp_;
  int slave_;
  std::uint16_t tid_ = 0;
  std::chrono::milliseconds byte_timeout_{500};
  std::vector<std::uint8_t> bits_;
};

}  // namespace

std::optional<TcpEndpoint> parse_tcp_endpoint(std::string_view text) {
  TcpEndpoint ep;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    ep.host = std::string(text.substr(1, close - 1));
    port_text = text.substr(close + 2);
    in6_addr a6{};
    if (::inet_pton(AF_INET6, ep.host.c_str(), &a6) != 1) return std::nullopt;
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    ep.host = std::string(text.substr(0, colon));
    port_text = text.substr(colon + 1);
    in_addr a4{};
    if (::inet_pton(AF_INET, ep.host.c_str(), &a4) != 1) return std::nullopt;
  }
  if (port_text.empty() || port_text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  auto port = core::parse_u16(port_text);
  if (!port) return std::nullopt;
  ep.port = *port;
  return ep;
}

bool is_serial_port(std::string_view port) {
  const std::string lower = core::ascii_lower(core::trim(port));
  return lower.starts_with("com") || lower.starts_with("/dev/");
}

Result<std::unique_ptr<ModbusLink>> LibmodbusConnector::open_serial(const std::string& device,
                                                                    const SerialSettings& s) {
  modbus_t* ctx = modbus_new_rtu(device.c_str(), static_cast<int>(s.baud_rate), s.parity, s.data_bits,
                                 s.stop_bits);
  if (ctx == nullptr) return make_error(std::strerror(errno));
  if (modbus_connect(ctx) == -1) {
    std::string why = modbus_strerror(errno);
    modbus_free(ctx);
    return make_error(why);
  }
  if (::flock(modbus_get_socket(ctx), LOCK_EX | LOCK_NB) != 0) {
    modbus_close(ctx);
    modbus_free(ctx);
    return make_error("port is in use by another program");
  }
  return std::unique_ptr<ModbusLink>(std::make_unique<LibmodbusLink>(ctx, false));
}

Result<std::unique_ptr<ModbusLink>> LibmodbusConnector::connect_tcp(const TcpEndpoint& endpoint,
                                                                    std::chrono::milliseconds timeout) {
  const std::string service = std::to_string(endpoint.port);
  // IPv4 goes without the resolver; the protocol-independent form is needed only for IPv6.
  const bool v6 = endpoint.host.find(':') != std::string::npos;
  modbus_t* ctx = v6 ? modbus_new_tcp_pi(endpoint.host.c_str(), service.c_str())
                     : modbus_new_tcp(endpoint.host.c_str(), endpoint.port);
  if (ctx == nullptr) return make_error(std::strerror(errno));
  // libmodbus bounds its non-blocking connect by the response time-out.
  set_timeout(ctx, timeout);
  modbus_set_slave(ctx, 255);
  if (modbus_connect(ctx) == -1) {
    std::string why = modbus_strerror(errno);
    modbus_free(ctx);
    return make_error(why);
  }
  return std::unique_ptr<ModbusLink>(std::make_unique<LibmodbusLink>(ctx, true));
}

}  // namespace tavrix::devices::modbus
