/*
 * Sends each request from its own connected UDP socket and waits for the matching reply, with the
 * whole batch driven by one io_context on the calling thread. An exchange passes through start(),
 * receive() and finish(); a reply that belongs to another request leads back to receive() while
 * the timer keeps running. Each finish() posts the launch of the next exchange, so run() returns
 * when no work is left. Outcomes are stored under the request's index, which keeps them in request
 * order however the replies arrive.
 */
#include "devices/bacnet/udp_exchange.h"

#include <netdb.h>

#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "core/number_text.h"
#include "devices/bacnet/asio_endpoint.h"
#include "http/cloexec_socket.h"

namespace tavrix::devices::bacnet {
namespace {

namespace asio = boost::asio;
using udp = asio::ip::udp;
using boost::system::error_code;

// Resolver codes need a category of their own because their numbers would mean something else as
// errno values.
class ResolverCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "resolver"; }
  std::string message(int value) const override {
    // Negative values are getaddrinfo's, positive ones the older netdb codes.
    if (value < 0) return ::gai_strerror(value);
    switch (value) {
      case HOST_NOT_FOUND: return "Host not found (authoritative)";
      case TRY_AGAIN: return "Host not found (non-authoritative), try again later";
      case NO_RECOVERY: return "A non-recoverable error occurred during database lookup";
      case NO_DATA: return "The query is valid, but it does not have associated data";
      default: return "resolver error " + std::to_string(value);
    }
  }
};

// Sorts Boost's errors into the two categories that bacnet_socket_error_text() tells apart;
// whatever is not a resolver code is taken as an errno value.
std::error_code to_std(const error_code& ec) {
  if (ec.category() == asio::error::get_netdb_category() || ec.category() == asio::error::get_addrinfo_category())
    return {ec.value(), resolver_category()};
  return {ec.value(), std::system_category()};
}

std::string describe(const std::error_code& ec) {
  if (ec.category() == std::system_category()) return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
  return ec.message();
}

// Runs the exchanges of one batch on its own I/O loop; at most max_in_flight sockets at once.
class Batch {
 public:
  Batch(const std::vector<Exchange>& exchanges, const ExchangeOptions& options)
      : exchanges_(exchanges), options_(options), outcomes_(exchanges.size()) {}

  std::vector<ExchangeOutcome> run() {
    // A limit of 0 counts as 1, or nothing would ever start. With 200 requests and a limit of 64,
    // 64 start here and the other 136 follow one by one as earlier ones finish.
    const std::size_t first = std::min(exchanges_.size(), std::max<std::size_t>(options_.max_in_flight, 1));
    for (std::size_t i = 0; i < first; ++i) launch_next();
    io_.run();
    return std::move(outcomes_);
  }

 private:
  // State of one exchange. The handlers hold it by shared pointer because asio writes into buffer
  // and sender until the last pending operation has completed.
  struct Slot {
    Slot(asio::io_context& io, std::size_t index, std::size_t buffer_bytes)
        : socket(io), timer(io), buffer(buffer_bytes, 0), index(index) {}
    udp::socket socket;
    asio::steady_timer timer;
    Bytes buffer;
    udp::endpoint sender;
    std::size_t index;
    // Set by finish(); handlers that still arrive afterwards must do nothing.
    bool done = false;
    // Set before the socket is cancelled, so that receive() can tell a timeout from another error.
    bool timed_out = false;
  };
  using SlotPtr = std::shared_ptr<Slot>;

  void launch_next() {
    if (next_ >= exchanges_.size()) return;
    start(next_++);
  }

  void start(std::size_t index) {
    const Exchange& exchange = exchanges_[index];
    auto slot = std::make_shared<Slot>(io_, index, std::max<std::size_t>(options_.buffer_bytes, 1));
    // The reference stays valid because outcomes_ gets its full size in the constructor and does
    // not grow.
    ExchangeOutcome& outcome = outcomes_[index];
    outcome.destination = destination_with_port(exchange.destination, options_.default_port);

    error_code ec;
    asio::ip::address local = asio::ip::address_v4::any();
    // Each step runs only while ec is clear, so an unreadable local address, a failed open and a
    // failed bind all end as kBind below.
    if (exchange.local_address) local = asio::ip::make_address(*exchange.local_address, ec);
    if (!ec) http::open_cloexec(slot->socket, local.is_v6() ? udp::v6() : udp::v4(), ec);
    if (!ec) slot->socket.bind(udp::endpoint(local, 0), ec);
    if (ec) return finish(slot, ExchangeFailure::kBind, ec);

    udp::endpoint destination;
    // This lookup is synchronous: the batch's handlers wait while a host name resolves, whereas a
    // numeric address needs no lookup.
    if (!detail::resolve_udp_endpoint(io_, outcome.destination, destination, ec)) return finish(slot, ExchangeFailure::kSend, ec);
    // A connected socket receives only from this destination, and it lets the system report an
    // unreachable port as ECONNREFUSED, which becomes the offline text.
    slot->socket.connect(destination, ec);
    if (ec) return finish(slot, ExchangeFailure::kSend, ec);

    // The frame is not copied; it belongs to the caller's vector, which outlives run().
    slot->socket.async_send(asio::buffer(exchange.frame), [this, slot](const error_code& send_ec, std::size_t) {
      if (send_ec) return finish(slot, ExchangeFailure::kSend, send_ec);
      // Started once per exchange, after the send: late replies that are thrown away do not extend
      // the wait.
      slot->timer.expires_after(options_.reply_timeout);
      slot->timer.async_wait([slot](const error_code& timer_ec) {
        // finish() cancels the timer, which arrives here as an error; done covers an expiry that
        // was already queued at that moment.
        if (timer_ec || slot->done) return;
        slot->timed_out = true;
        // Ends the pending receive with an error, and its handler then reports the timeout.
        slot->socket.cancel();
      });
      receive(slot);
    });
  }

  void receive(const SlotPtr& slot) {
    slot->socket.async_receive_from(
        asio::buffer(slot->buffer), slot->sender, [this, slot](const error_code& ec, std::size_t n) {
          if (slot->done) return;
          // Tested before ec, because the cancelled receive also carries an error and would
          // otherwise count as kReceive.
          if (slot->timed_out) return finish(slot, ExchangeFailure::kTimeout, {});
          if (ec) return finish(slot, ExchangeFailure::kReceive, ec);
          const ByteView datagram(slot->buffer.data(), n);
          // A datagram without an invoke id passes both checks below and is left to the caller's
          // decoder to judge.
          const auto invoke = reply_invoke_id(datagram);
          const Exchange& exchange = exchanges_[slot->index];
          // A late answer to an earlier request: another invoke id, or another object or property.
          if (invoke && *invoke != exchange.invoke_id) return receive(slot);
          if (!names_the_request(exchange.frame, datagram)) return receive(slot);
          ExchangeOutcome& outcome = outcomes_[slot->index];
          outcome.datagram.assign(datagram.begin(), datagram.end());
          outcome.sender = slot->sender.address().to_string() + ":" + std::to_string(slot->sender.port());
          finish(slot, ExchangeFailure::kNone, {});
        });
  }

  // Ends an exchange by each path, success included, and runs once per slot. The socket closes
  // before the next launch is posted, which keeps the number of open sockets within the limit.
  void finish(const SlotPtr& slot, ExchangeFailure failure, const error_code& ec) {
    slot->done = true;
    slot->timer.cancel();
    error_code ignored;
    slot->socket.close(ignored);
    ExchangeOutcome& outcome = outcomes_[slot->index];
    outcome.failure = failure;
    if (failure == ExchangeFailure::kTimeout) {
      outcome.error = kTimeoutText;
      outcome.detail = kTimeoutText;
    } else if (failure != ExchangeFailure::kNone) {
      const std::error_code std_ec = to_std(ec);
      // error is the short text for the caller to show, while detail keeps the system's own
      // wording.
      outcome.error = bacnet_socket_error_text(std_ec);
      outcome.detail = describe(std_ec);
    }
    // Posted, so a run of immediate failures does not nest one call per exchange.
    asio::post(io_, [this] { launch_next(); });
  }

  // Both are references, so the caller's objects must stay alive until run() returns.
  const std::vector<Exchange>& exchanges_;
  const ExchangeOptions& options_;
  std::vector<ExchangeOutcome> outcomes_;
  asio::io_context io_;
  std::size_t next_ = 0;
};

}  // namespace

namespace detail {

namespace {
void split_host_port(std::string_view text, std::string& host, std::string& port) {
  // The last colon separates the port, so "[fe80::1]:47808" gives the host fe80::1 once its
  // brackets are removed. Without a colon the port is empty.
  const auto colon = text.rfind(':');
  host.assign(text.substr(0, colon == std::string_view::npos ? text.size() : colon));
  port.assign(colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1));
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
}
}  // namespace

bool resolve_udp_endpoint(asio::io_context& io, std::string_view destination, udp::endpoint& out, error_code& ec) {
  std::string host, port_text;
  split_host_port(destination, host, port_text);
  const auto port = core::parse_u16(port_text);
  if (!port) {
    ec = asio::error::make_error_code(asio::error::invalid_argument);
    return false;
  }
  error_code parse_ec;
  const auto address = asio::ip::make_address(host, parse_ec);
  if (!parse_ec) {
    out = udp::endpoint(address, *port);
    return true;
  }
  udp::resolver resolver(io);
  // Names are looked up as IPv4 only and the first result is used; a literal IPv6 address was
  // already accepted above.
  auto results = resolver.resolve(udp::v4(), host, port_text, ec);
  if (ec) return false;
  if (results.empty()) {
    // An empty result carries no error of its own, so one is set to give the caller a reason.
    ec = asio::error::make_error_code(asio::error::host_not_found);
    return false;
  }
  out = results.begin()->endpoint();
  return true;
}

// Accepts numeric addresses only and never does a lookup; out is unchanged on failure.
bool parse_socket_address(std::string_view text, udp::endpoint& out) {
  std::string host, port_text;
  split_host_port(text, host, port_text);
  const auto port = core::parse_u16(port_text);
  error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (!port || ec) return false;
  out = udp::endpoint(address, *port);
  return true;
}

}  // namespace detail

const std::error_category& resolver_category() {
  // Error categories are compared by address, so a single instance must serve all callers.
  static const ResolverCategory category;
  return category;
}

std::string bacnet_socket_error_text(const std::error_code& error) {
  // Both categories hold errno values here, so either may carry the codes for a refused or reset
  // connection.
  if (error.category() == std::system_category() || error.category() == std::generic_category()) {
    if (error.value() == ECONNREFUSED || error.value() == ECONNRESET) return kDeviceOfflineText;
  }
  if (error.category() == resolver_category()) {
    switch (error.value()) {
      case HOST_NOT_FOUND:
      case TRY_AGAIN:
      case NO_DATA:
      case EAI_NONAME:
      case EAI_AGAIN:
#ifdef EAI_NODATA
      case EAI_NODATA:
#endif
        return kHostNotFoundText;
      default:
        break;
    }
  }
  return describe(error);
}

std::string destination_with_port(std::string_view target, std::uint16_t default_port) {
  std::string out(target);
  if (out.find(':') == std::string::npos) out += ":" + std::to_string(default_port);
  return out;
}

ExchangeOutcome run_exchange(const Exchange& exchange, const ExchangeOptions& options) {
  std::vector<Exchange> one{exchange};
  // run_exchanges() returns one outcome per request, so front() exists.
  return std::move(run_exchanges(one, options).front());
}

std::vector<ExchangeOutcome> run_exchanges(const std::vector<Exchange>& exchanges, const ExchangeOptions& options) {
  if (exchanges.empty()) return {};
  Batch batch(exchanges, options);
  return batch.run();
}

Result<Bytes> bacnet_read_property(std::string_view target, const std::optional<std::string>& local_address,
                                   std::uint16_t network, std::string_view mac_text, std::uint16_t object_type,
                                   std::uint32_t instance, std::uint8_t property,
                                   std::optional<std::uint32_t> array_index, const ExchangeOptions& options) {
  // The invoke id must equal the one inside the frame, or receive() would discard the right answer
  // and time out.
  Exchange exchange{std::string(target), local_address,
                    encode_read_property_request(network, mac_text, object_type, instance, property, array_index),
                    kReadInvokeId};
  ExchangeOutcome outcome = run_exchange(exchange, options);
  // Only transport failures end here; Error, Reject and Abort replies count as delivered and are
  // turned into texts by extract_property_value().
  if (!outcome.ok()) return make_error(outcome.error);
  return extract_property_value(outcome.datagram);
}

std::optional<std::string> route_local_address(std::string_view destination) {
  // The loop is never run: the socket needs it to exist, but the calls below are synchronous.
  asio::io_context io;
  error_code ec;
  udp::endpoint endpoint;
  if (!detail::resolve_udp_endpoint(io, destination, endpoint, ec) || !endpoint.address().is_v4()) return std::nullopt;
  udp::socket socket(io);
  http::open_cloexec(socket, udp::v4(), ec);
  if (!ec) socket.bind(udp::endpoint(asio::ip::address_v4::any(), 0), ec);
  // Connecting makes the system choose a route and with it the local address, which replaces the
  // wildcard from the bind and is read back below.
  if (!ec) socket.connect(endpoint, ec);
  if (ec) return std::nullopt;
  const auto local = socket.local_endpoint(ec);
  if (ec) return std::nullopt;
  return local.address().to_string();
}

}  // namespace tavrix::devices::bacnet
