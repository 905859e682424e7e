/*
 * Implements the Modbus link on libmodbus contexts. A connector builds a context, connects it and
 * passes it to a link, which then owns it until destruction. Each request sets its time-out, makes
 * one libmodbus call and turns the return code and errno into an IoResult. Endpoint texts are
 * parsed strictly and without name lookup.
 */
#include "devices/modbus/modbus_client.h"

#include <arpa/inet.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include <modbus/modbus.h>

#include "core/number_text.h"
#include "core/text.h"

namespace tavrix::devices::modbus {
namespace {

void set_timeout(modbus_t* ctx, std::chrono::milliseconds t) {
  // libmodbus refuses a zero time-out, so anything below 1 ms becomes 1 ms. It takes seconds and
  // microseconds apart: 1500 ms becomes 1 s and 500000 us.
  const auto ms = std::max<std::int64_t>(t.count(), 1);
  modbus_set_response_timeout(ctx, static_cast<std::uint32_t>(ms / 1000),
                              static_cast<std::uint32_t>((ms % 1000) * 1000));
}

class LibmodbusLink final : public ModbusLink {
 public:
  explicit LibmodbusLink(modbus_t* ctx) : ctx_(ctx) {}
  ~LibmodbusLink() override {
    modbus_close(ctx_);
    modbus_free(ctx_);
  }
  // A copy would close and free the same context twice.
  LibmodbusLink(const LibmodbusLink&) = delete;
  LibmodbusLink& operator=(const LibmodbusLink&) = delete;

  // A serial context starts without a slave id, so this must be called before its first request.
  void set_slave(std::uint8_t unit_id) override { modbus_set_slave(ctx_, unit_id); }

  IoResult read(std::uint8_t fc, std::uint16_t offset, std::uint16_t count,
                std::chrono::milliseconds timeout, std::vector<std::uint16_t>& out) override {
    set_timeout(ctx_, timeout);
    out.clear();
    int n = -1;
    if (fc == 1 || fc == 2) {
      // At least one element, so that data() points to real storage even for a count of 0.
      bits_.resize(std::max<std::size_t>(count, 1));
      n = fc == 1 ? modbus_read_bits(ctx_, offset, count, bits_.data())
                  : modbus_read_input_bits(ctx_, offset, count, bits_.data());
      // libmodbus writes one byte per bit; each is widened to a word here.
      if (n >= 0) out.assign(bits_.begin(), bits_.begin() + n);
    } else if (fc == 3 || fc == 4) {
      out.resize(std::max<std::size_t>(count, 1));
      n = fc == 3 ? modbus_read_registers(ctx_, offset, count, out.data())
                  : modbus_read_input_registers(ctx_, offset, count, out.data());
      // Cut to the words actually read; a failed read leaves the vector empty.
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

  IoResult write_registers(std::uint16_t address, const std::vector<std::uint16_t>& values,
                           std::chrono::milliseconds timeout) override {
    set_timeout(ctx_, timeout);
    return finish(modbus_write_registers(ctx_, address, static_cast<int>(values.size()), values.data()));
  }

 private:
  // Must directly follow the libmodbus call, since it reads errno, and reads it before the flush
  // can change it. An exception reply is a complete answer, so nothing is flushed after it.
  IoResult finish(int rc) {
    if (rc >= 0) return {};
    IoResult r = io_result_of(errno);
    // libmodbus leaves a late reply in the socket after a time-out; without a flush the next
    // request could take it for its own answer when slave id and length happen to match.
    if (r.kind != IoResult::Kind::kException) modbus_flush(ctx_);
    return r;
  }

  modbus_t* ctx_;
  std::vector<std::uint8_t> bits_;
};

}  // namespace

IoResult io_result_of(int err) {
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

std::optional<TcpEndpoint> parse_tcp_endpoint(std::string_view text) {
  TcpEndpoint ep;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    // For "[::1]:502" the bracket closes at 4, giving host "::1" and port text "502".
    ep.host = std::string(text.substr(1, close - 1));
    port_text = text.substr(close + 2);
    in6_addr a6{};
    if (::inet_pton(AF_INET6, ep.host.c_str(), &a6) != 1) return std::nullopt;
  } else {
    // An IPv6 address without brackets also splits here, but its host part then fails the IPv4
    // check.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    ep.host = std::string(text.substr(0, colon));
    port_text = text.substr(colon + 1);
    in_addr a4{};
    if (::inet_pton(AF_INET, ep.host.c_str(), &a4) != 1) return std::nullopt;
  }
  // Checked before the conversion, so signs and spaces are refused here.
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
    // The text is taken first, because freeing the context may change errno.
    std::string why = modbus_strerror(errno);
    modbus_free(ctx);
    return make_error(why);
  }
  // The descriptor exists only after the connect. LOCK_NB makes a held lock fail at once instead
  // of blocking, and closing the link's descriptor releases the lock.
  if (::flock(modbus_get_socket(ctx), LOCK_EX | LOCK_NB) != 0) {
    modbus_close(ctx);
    modbus_free(ctx);
    return make_error("port is in use by another program");
  }
  return std::unique_ptr<ModbusLink>(std::make_unique<LibmodbusLink>(ctx));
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
  // The starting unit id, until set_slave on the link replaces it.
  modbus_set_slave(ctx, 255);
  if (modbus_connect(ctx) == -1) {
    std::string why = modbus_strerror(errno);
    modbus_free(ctx);
    return make_error(why);
  }
  return std::unique_ptr<ModbusLink>(std::make_unique<LibmodbusLink>(ctx));
}

}  // namespace tavrix::devices::modbus
