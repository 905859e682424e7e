/*
 * Sends one Who-Is and gathers the I-Am answers into a mutex-guarded state keyed by device
 * instance. Starting a scan first claims a generation from the state, then parses the JSON body
 * and hands both to a thread that binds a UDP socket, sends to up to three destinations and polls
 * for answers in short waits. That generation goes with every later call on the state, so a late
 * thread cannot disturb its successor. A stop request only changes shared flags; the polling loop
 * notices it between two waits. Finished threads are joined at the next start, while waiting for
 * idle, or in the destructor.
 */
#include "devices/bacnet/whois.h"

#include <boost/asio/steady_timer.hpp>

#include "core/json/writer.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/bacnet/asio_endpoint.h"
#include "devices/bacnet/udp_exchange.h"
#include "devices/log_target.h"
#include "http/cloexec_socket.h"

namespace tavrix::devices::bacnet {
namespace {

namespace asio = boost::asio;
using udp = asio::ip::udp;
using boost::system::error_code;

void log_line(const std::string& text) { core::console_line(kWhoIsLogPrefix + text); }

// The wildcard address counts as not configured, just like a missing or empty text.
bool usable_address(const std::optional<std::string>& text) {
  return text && !text->empty() && *text != "0.0.0.0";
}

std::optional<std::string> text_member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A non-negative JSON integer, or nothing.
std::optional<std::uint64_t> unsigned_member(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

// Accepts a JSON number or a text holding one, such as 100 or " 100 ". A negative number,
// unreadable text or another type counts as no limit. The body must already be known to be an
// object.
std::optional<std::uint32_t> limit_member(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end()) return std::nullopt;
  if (auto n = unsigned_member(*it)) return static_cast<std::uint32_t>(*n);
  if (it->is_string()) return core::parse_u32(core::trim(it->get_ref<const std::string&>()));
  return std::nullopt;
}

// Cuts rather than rounds: 1250 ms gives 12 tenths, shown as "1.2".
std::string tenths_of_seconds(std::chrono::steady_clock::duration elapsed) {
  const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// IPv6 addresses contain colons themselves, so the brackets keep the port recognisable.
std::string endpoint_text(const udp::endpoint& endpoint) {
  const auto address = endpoint.address();
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return host + ":" + std::to_string(endpoint.port());
}

// Waits up to `wait` for one datagram; the size, or nothing on time-out or failure.
std::optional<std::size_t> receive_within(asio::io_context& io, udp::socket& socket, Bytes& buffer,
                                          udp::endpoint& sender, std::chrono::milliseconds wait) {
  std::optional<std::size_t> got;
  asio::steady_timer timer(io);
  // Both handlers refer to locals of this function. That holds because run() returns only after
  // both have completed: whichever finishes first cancels the other. A cancelled timer reports an
  // error, so its handler then leaves the socket alone.
  socket.async_receive_from(asio::buffer(buffer), sender, [&](const error_code& ec, std::size_t n) {
    if (!ec) got = n;
    timer.cancel();
  });
  timer.expires_after(wait);
  timer.async_wait([&](const error_code& ec) {
    if (!ec) socket.cancel();
  });
  // A previous run() that ran out of work leaves the context stopped; without the restart, run()
  // would return at once and no later datagram would be received.
  io.restart();
  io.run();
  return got;
}

}  // namespace

void write_bacnet_device(core::json::JsonWriter& w, const BacnetDevice& device) {
  w.begin_object();
  w.field_u64("instanceId", device.instance_id);
  w.field("ip", device.ip);
  w.field_u64("maxApdu", device.max_apdu);
  w.field_u64("vendorId", device.vendor_id);
  w.field_u64("network", device.network);
  w.field("mac", device.mac);
  w.end_object();
}

// Test and set happen under one lock, so of two simultaneous starts only one gets a generation.
// The first scan gets 1.
std::optional<std::uint64_t> WhoIsState::begin_scan() {
  std::lock_guard lock(mutex_);
  if (running_) return std::nullopt;
  running_ = true;
  devices_.clear();
  return ++generation_;
}

void WhoIsState::stop() {
  std::lock_guard lock(mutex_);
  running_ = false;
}

bool WhoIsState::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

// The flag alone is not enough: after a stop and a new start it is true again, but for another
// generation.
bool WhoIsState::scan_running(std::uint64_t generation) const {
  std::lock_guard lock(mutex_);
  return running_ && generation_ == generation;
}

void WhoIsState::end_scan(std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  if (generation_ == generation) running_ = false;
}

// Checks the generation and not the running flag, so an answer that arrives just after a stop is
// still kept until the next scan begins. A device that answers several of the sent requests stays
// one entry, holding its latest answer.
bool WhoIsState::record(std::uint64_t generation, const BacnetDevice& device) {
  std::lock_guard lock(mutex_);
  if (generation_ != generation) return false;
  devices_[device.instance_id] = device;
  return true;
}

// Returns copies in ascending instance order, the order of the map, so callers can use them
// without the lock.
std::vector<BacnetDevice> WhoIsState::devices() const {
  std::lock_guard lock(mutex_);
  std::vector<BacnetDevice> out;
  out.reserve(devices_.size());
  for (const auto& [id, device] : devices_) out.push_back(device);
  return out;
}

std::optional<BacnetDevice> WhoIsState::find(std::uint32_t instance) const {
  std::lock_guard lock(mutex_);
  auto it = devices_.find(instance);
  if (it == devices_.end()) return std::nullopt;
  return it->second;
}

WhoIsState& whois_state() {
  static WhoIsState state;
  return state;
}

WhoIsRequest whois_request_from_json(const nlohmann::json& body) {
  WhoIsRequest r;
  if (!body.is_object()) return r;
  // Only the first network of a list or range is used: "5-10" gives 5 and "2,3" gives 2. An empty
  // text, "*" or an unreadable number keeps the default of all networks.
  if (auto it = body.find("targetNetwork"); it != body.end()) {
    if (auto n = unsigned_member(*it)) {
      r.target_network = static_cast<std::uint16_t>(*n);
    } else if (it->is_string()) {
      const std::string& text = it->get_ref<const std::string&>();
      if (!text.empty() && text != "*") {
        const auto cut = text.find_first_of(",-");
        const std::string_view head = std::string_view(text).substr(0, cut);
        if (auto n16 = core::parse_u16(core::trim(head))) r.target_network = *n16;
      }
    }
  }
  r.low = limit_member(body, "low");
  r.high = limit_member(body, "high");
  // The port is kept as text because it is later joined to an address. An empty text leaves it
  // unset, and the scan then takes the port from its options.
  if (auto it = body.find("localPort"); it != body.end()) {
    if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
      r.local_port = it->get<std::string>();
    } else if (auto n = unsigned_member(*it)) {
      r.local_port = std::to_string(*n);
    }
  }
  if (auto it = body.find("config"); it != body.end() && it->is_object()) {
    r.config_ip = text_member(*it, "ip");
    r.config_port = text_member(*it, "port");
    r.config_local_ip = text_member(*it, "localIp");
  }
  r.local_ip = text_member(body, "localIp");
  return r;
}

void run_whois_scan(WhoIsState& state, std::uint64_t generation, const WhoIsRequest& request,
                    const WhoIsOptions& options, std::stop_token stop) {
  const Bytes frame = encode_who_is(request.target_network, request.low, request.high);
  log_line("Who-Is dnet=" + std::to_string(request.target_network) +
           " low=" + (request.low ? std::to_string(*request.low) : std::string("none")) +
           " high=" + (request.high ? std::to_string(*request.high) : std::string("none")) + " packet (" +
           std::to_string(frame.size()) + " bytes): " + hex_octets(frame));

  // The address to bind is chosen in order: the configured local address, the request's own, then
  // the one the system would route from. Without a usable configured ip none of these is tried,
  // and there is neither a subnet broadcast nor a router unicast.
  std::string local_address = "0.0.0.0";
  const std::string local_port = request.local_port.value_or(options.default_local_port);
  std::optional<std::string> subnet_broadcast;
  std::optional<std::string> router;
  if (usable_address(request.config_ip)) {
    const std::string port = request.config_port.value_or("47808");
    router = *request.config_ip + ":" + port;
    if (usable_address(request.config_local_ip)) {
      local_address = *request.config_local_ip;
    } else if (usable_address(request.local_ip)) {
      local_address = *request.local_ip;
    } else {
      local_address = route_local_address(*router).value_or("0.0.0.0");
    }
    const std::string& base = local_address == "0.0.0.0" ? *request.config_ip : local_address;
    // Replaces the part after the last dot by 255, so a.b.c.17 becomes a.b.c.255; the subnet is
    // taken to be 24 bits wide. While the local address is unknown, the configured ip serves as
    // the base.
    if (const auto dot = base.rfind('.'); dot != std::string::npos)
      subnet_broadcast = base.substr(0, dot) + ".255:" + port;
  }

  const std::string bind_text = local_address + ":" + local_port;
  log_line("Attempting bind to " + bind_text);
  udp::endpoint bind_endpoint;
  if (!detail::parse_socket_address(bind_text, bind_endpoint)) {
    log_line("Invalid bind address: " + bind_text);
    // Each early return must end the scan first; otherwise the state would stay running and refuse
    // later starts.
    state.end_scan(generation);
    return;
  }

  asio::io_context io;
  udp::socket socket(io);
  error_code ec;
  http::open_cloexec(socket, udp::v4(), ec);
  if (ec) {
    log_line("Failed to create socket: " + ec.message());
    state.end_scan(generation);
    return;
  }
  error_code ignored;
  // Address reuse only has an effect when set before the bind. Without the broadcast option the
  // system refuses to send to a broadcast address.
  socket.set_option(asio::socket_base::reuse_address(true), ignored);
  socket.set_option(asio::socket_base::broadcast(true), ignored);
  socket.non_blocking(true, ignored);

  socket.bind(bind_endpoint, ec);
  if (ec) {
    // The second attempt gives up the address but keeps the port, because devices may broadcast
    // their I-Am to the BACnet port instead of answering the sender. Only the third attempt gives
    // up the port.
    log_line("Failed to bind " + bind_text + ": " + ec.message() + ", trying 0.0.0.0:" + local_port);
    udp::endpoint fallback;
    const bool parsed = detail::parse_socket_address("0.0.0.0:" + local_port, fallback);
    ec = {};
    if (parsed) socket.bind(fallback, ec);
    if (!parsed || ec) {
      log_line("Fallback bind also failed: " + ec.message() + ", trying ephemeral port");
      ec = {};
      socket.bind(udp::endpoint(bind_endpoint.address(), 0), ec);
      if (ec) {
        log_line("All bind attempts failed: " + ec.message());
        state.end_scan(generation);
        socket.close(ignored);
        return;
      }
    }
  }
  const auto bound = socket.local_endpoint(ec);
  log_line("Socket bound to " + (ec ? std::string("?") : endpoint_text(bound)));
  socket.set_option(asio::socket_base::broadcast(true), ignored);

  // A failed send is only logged, so the remaining destinations are still tried and the scan still
  // listens.
  const auto send_to = [&](const std::string& destination) {
    udp::endpoint endpoint;
    error_code send_ec;
    if (detail::resolve_udp_endpoint(io, destination, endpoint, send_ec))
      socket.send_to(asio::buffer(frame), endpoint, 0, send_ec);
    if (send_ec) core::logger(kDevicesLogTarget)->debug("{}send to {} failed: {}", kWhoIsLogPrefix, destination, send_ec.message());
  };
  send_to(options.broadcast_destination);
  log_line("Sent broadcast to " + options.broadcast_destination);
  if (subnet_broadcast) {
    send_to(*subnet_broadcast);
    log_line("Sent subnet broadcast to " + *subnet_broadcast);
  }
  if (router) {
    send_to(*router);
    log_line("Sent unicast to router " + *router);
  }

  const auto started = std::chrono::steady_clock::now();
  std::size_t packets = 0;
  Bytes buffer(1500, 0);
  // The time is checked between waits, so a scan can overrun by about one receive_wait. A stop is
  // noticed with the same delay, up to 500 ms with the default options.
  while (std::chrono::steady_clock::now() - started < options.scan_duration) {
    // The state ends a scan on a user's stop or a newer generation; the token ends it when the
    // scanner is destroyed.
    if (!state.scan_running(generation) || stop.stop_requested()) {
      log_line("Stopped by user");
      break;
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    udp::endpoint sender;
    const auto got = receive_within(io, socket, buffer, sender, options.receive_wait);
    if (!got) continue;
    const ByteView datagram(buffer.data(), *got);
    const std::string from = endpoint_text(sender);
    log_line("Received " + std::to_string(*got) + " bytes from " + from + " (packet #" + std::to_string(++packets) +
             "): " + hex_octets(datagram.first(std::min<std::size_t>(datagram.size(), 40))));
    // 0x81 marks a BACnet/IP frame. Shorter or foreign datagrams are dropped here, though they
    // have already been logged and counted as packets.
    if (datagram.size() < 12 || datagram[0] != 0x81) continue;
    const auto match = match_i_am(datagram);
    if (!match) {
      log_line("Packet from " + from + " did not match I-Am pattern");
      continue;
    }
    log_line(std::string(match->regular ? "I-Am from " : "I-Am (fallback) from ") + from +
             " -> Device ID=" + std::to_string(match->instance) + ", SNET=" + std::to_string(match->network) +
             ", MAC=" + match->mac);
    // maxApdu and vendorId keep their defaults, as they are not taken from the answer. The ip is
    // the sender's, which for a device behind a router is the router's; network and mac then tell
    // such devices apart.
    BacnetDevice device;
    device.instance_id = match->instance;
    device.ip = sender.address().to_string();
    device.network = match->network;
    device.mac = match->mac;
    state.record(generation, device);
  }
  const std::size_t found = state.devices().size();
  log_line("Scan complete. Found " + std::to_string(found) + " devices in " +
           tenths_of_seconds(std::chrono::steady_clock::now() - started) + "s");
  state.end_scan(generation);
  socket.close(ignored);
}

WhoIsScanner::WhoIsScanner(WhoIsState& state, WhoIsOptions options) : state_(state), options_(std::move(options)) {}

// All threads are asked to stop before the first join, so their last waits overlap instead of
// adding up. Joining under the lock cannot deadlock, since the scan threads do not take this
// mutex.
WhoIsScanner::~WhoIsScanner() {
  std::lock_guard lock(mutex_);
  for (auto& scan : scans_) scan->thread.request_stop();
  scans_.clear();  // joins
}

std::string WhoIsScanner::start(const nlohmann::json& body) {
  const auto generation = state_.begin_scan();
  if (!generation) return kAlreadyScanningText;
  const WhoIsRequest request = whois_request_from_json(body);
  std::lock_guard lock(mutex_);
  reap_finished();
  auto scan = std::make_unique<Scan>();
  // The thread may finish before the scan is in the list. The pointer stays valid because the
  // object lives on the heap and only its owner is moved.
  Scan* raw = scan.get();
  scan->thread = std::jthread([this, raw, generation = *generation, request](std::stop_token stop) {
    run_whois_scan(state_, generation, request, options_, stop);
    // Set as the thread's last step, so that joining a finished scan hardly blocks.
    raw->finished = true;
  });
  scans_.push_back(std::move(scan));
  return kWhoIsStartedText;
}

// Returns without waiting for the thread. A new scan may start at once, while the old one is still
// in its last wait.
void WhoIsScanner::stop() { state_.stop(); }

// The caller must hold mutex_. Removing an entry destroys its jthread, which joins it.
void WhoIsScanner::reap_finished() {
  scans_.remove_if([](const std::unique_ptr<Scan>& scan) { return scan->finished.load(); });
}

// Polls every 10 ms and releases the lock while sleeping, so starts are not held up. A zero
// timeout gives false even when no scan is left.
bool WhoIsScanner::wait_idle(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      reap_finished();
      if (scans_.empty()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The default state is created before the scanner and therefore destroyed after it, so threads
// joined at process exit still have a state to write to.
WhoIsScanner& whois_scanner() {
  static WhoIsScanner scanner(whois_state());
  return scanner;
}

}  // namespace tavrix::devices::bacnet
