/*
 * Writes a present value to a BACnet object and turns the device's reply into success or an error
 * text. The destination comes from stored configuration, the request's port text and the devices
 * found by Who-Is. The request is encoded into one frame, sent through a single UDP exchange, and
 * the reply is searched for an octet that tells its kind. Along the way a trace text is built up,
 * which is saved if the options name a file; the returned status depends only on the exchange and
 * the reply.
 */
#include "devices/bacnet/write_property.h"

#include <cstring>

#include "core/file_write.h"
#include "core/json/record.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "database/pool.h"
#include "devices/bacnet/target.h"
#include "devices/bacnet/udp_exchange.h"
#include "devices/log_target.h"
#include "http/status_reply.h"

namespace tavrix::devices::bacnet {
namespace {

// BACnet priorities run from 1, the highest, to 16, the lowest.
constexpr std::uint8_t kDefaultPriority = 16;

// A failed query, a missing row and a value that is not text all give nothing, so callers cannot
// tell them apart.
std::optional<std::string> config_text(const database::Pool& pool, const char* key) {
  auto rows = pool.query("SELECT value FROM configs WHERE key = ?", {std::string(key)});
  if (!rows || rows->empty() || rows->front().empty()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&rows->front().front())) return *text;
  return std::nullopt;
}

// Text that is not valid JSON is treated like a missing setting.
std::optional<nlohmann::json> config_json(const database::Pool& pool, const char* key) {
  auto text = config_text(pool, key);
  if (!text) return std::nullopt;
  auto parsed = core::json::decode<nlohmann::json>(*text);
  if (!parsed) return std::nullopt;
  return std::move(parsed.value());
}

// An empty port text or the loopback address means that no device was named, and the ip of
// modbusConfig takes its place. If that is missing too, the text is returned as it came, possibly
// empty.
std::string target_text(const database::Pool& pool, const std::optional<std::string>& comm_port) {
  std::string text = comm_port.value_or("127.0.0.1");
  if (!text.empty() && text != "127.0.0.1") return text;
  if (auto config = config_json(pool, "modbusConfig"); config && config->is_object()) {
    if (auto ip = config->find("ip"); ip != config->end() && ip->is_string()) return ip->get<std::string>();
  }
  return text;
}

std::string bracketed(ByteView octets) { return "[" + hex_octets(octets, ", ") + "]"; }

// Null for a reply without a known status, in which case the trace gets no status line.
const char* status_line(WriteReplyStatus status) {
  switch (status) {
    case WriteReplyStatus::kSuccess: return "Status: Matched 0x20 (Success)";
    case WriteReplyStatus::kRejected: return "Status: Matched 0x50 (Device rejected write)";
    case WriteReplyStatus::kError: return "Status: Matched 0x40/0x60 (Device returned error)";
    case WriteReplyStatus::kNone: return nullptr;
  }
  return nullptr;
}

// A failure is only logged, so a trace that cannot be saved does not change the result of the
// write.
void write_trace(const std::filesystem::path& file, const std::string& text) {
  if (!core::write_file_atomically(file, text))
    core::logger(kDevicesLogTarget)->debug("BACnet write trace to {} failed", file.string());
}

}  // namespace

// An unknown tag is written as an analog output.
std::uint16_t written_object_type(std::string_view t) { return object_type_of_tag(t).value_or(kAnalogOutput); }

namespace {
// The priority as asked for, without a range check; it is kept apart so that the console line can
// show it. Missing or unreadable text gives 16.
std::uint8_t raw_priority(const std::optional<std::string>& text) {
  if (!text) return kDefaultPriority;
  return core::parse_u8(*text).value_or(kDefaultPriority);
}
}  // namespace

// The priority that goes into the frame: "8" stays 8, while "0" and "20" both become 16.
std::uint8_t write_priority(const std::optional<std::string>& text) {
  const std::uint8_t p = raw_priority(text);
  return p >= 1 && p <= 16 ? p : kDefaultPriority;
}

Bytes encode_write_property(std::uint16_t network, std::string_view mac_text, std::uint16_t object_type,
                            std::uint32_t instance, double value, std::uint8_t priority) {
  Bytes f = begin_unicast_request(network, mac_text);
  // A confirmed request that accepts replies of up to 1476 octets, then the invoke id, the
  // WriteProperty service and the tag of the four-octet object identifier.
  f.insert(f.end(), {0x00, 0x05, kWriteInvokeId, 0x0F, 0x0C});
  const std::uint32_t id = object_identifier(object_type, instance);
  // The identifier goes out with its high octet first: type 1, instance 5 is 0x00400005, sent as
  // 00 40 00 05.
  for (int shift = 24; shift >= 0; shift -= 8) f.push_back(static_cast<std::uint8_t>(id >> shift));
  f.insert(f.end(), {0x19, kPresentValue, 0x3E});
  // Relies on the analog types having the lowest numbers. They take a 32-bit real, so the double
  // is narrowed: 21.5 is sent as 44 41 AC 00 00. memcpy reads the float's bits without breaking
  // the aliasing rules.
  if (object_type <= kAnalogValue) {
    const float real = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &real, sizeof bits);
    f.push_back(0x44);
    for (int shift = 24; shift >= 0; shift -= 8) f.push_back(static_cast<std::uint8_t>(bits >> shift));
  } else {
    // Other types take an enumerated 1 or 0. Zero, negative values and NaN all give 0.
    f.push_back(0x91);
    f.push_back(value > 0 ? 1 : 0);
  }
  // Closes the value's opening tag 0x3E and adds the priority as the last parameter.
  f.insert(f.end(), {0x3F, 0x49, priority});
  // The BACnet/IP header holds the length of the whole frame, so this has to follow the last added
  // octet.
  finish_frame(f);
  return f;
}

// Skips the network header, then lets the first known octet decide. The skip matters because an
// address octet such as 0x20 would otherwise pass for success. If the computed start lies past the
// end, the result is kNone.
WriteReplyStatus scan_write_reply(ByteView d) {
  const std::size_t n = d.size();
  std::size_t start = 4;
  if (n >= 6) {
    const std::uint8_t control = d[5];
    const bool destination = (control & 0x20) != 0;
    // The destination takes two octets of network, one of length and the address, so the position
    // moves from 6 to 9 plus that length. The source is laid out the same way. With a source alone
    // and a one-octet address, the position is 6 + 3 + 1 = 10.
    std::size_t position = destination ? (n < 9 ? 8 : 9 + static_cast<std::size_t>(d[8])) : 6;
    if ((control & 0x08) != 0) position += position + 2 < n ? 3 + static_cast<std::size_t>(d[position + 2]) : 2;
    // A hop count follows the addresses only when a destination is present.
    start = position + (destination ? 1 : 0);
  }
  for (std::size_t i = start; i < n; ++i) {
    switch (d[i]) {
      case 0x20: return WriteReplyStatus::kSuccess;
      case 0x50: return WriteReplyStatus::kRejected;
      case 0x40:
      case 0x60: return WriteReplyStatus::kError;
      default: break;
    }
  }
  return WriteReplyStatus::kNone;
}

Status bacnet_write_property(const database::Pool& pool, const BacnetWriteRequest& request,
                             const BacnetWriteOptions& options) {
  // options.whois is dereferenced here, so it must be set.
  const BacnetTarget target =
      resolve_bacnet_target(config_json(pool, "bacnetIpConfig"), target_text(pool, request.comm_port), *options.whois);
  const std::uint16_t object_type = written_object_type(request.type);
  // The console line shows the priority asked for, the trace the one actually sent.
  const std::uint8_t asked_priority = raw_priority(request.priority);
  const std::uint8_t priority = write_priority(request.priority);
  const std::string local_text = target.local_address.value_or("none");
  const std::string value_text = core::shortest_decimal(request.value);

  core::console_line(std::string(http::kApiLogPrefix) + " Sending BACnet Write: IP=" + target.destination +
                     ", local_ip=" + local_text + ", network_number=" + std::to_string(target.network) +
                     ", mac_address=" + target.mac + ", obj_type=" + std::to_string(object_type) +
                     ", instance=" + std::to_string(request.register_number) + ", value=" + value_text +
                     ", priority=" + std::to_string(asked_priority));

  const Bytes frame =
      encode_write_property(target.network, target.mac, object_type, request.register_number, request.value, priority);
  ExchangeOptions exchange_options;
  exchange_options.reply_timeout = options.reply_timeout;
  exchange_options.buffer_bytes = 1024;
  // The invoke id must be the one encoded in the frame; with another, the device's reply would be
  // skipped and the write would time out.
  const ExchangeOutcome outcome =
      run_exchange({target.destination, target.local_address, frame, kWriteInvokeId}, exchange_options);

  // Stays empty only on success; the code at the end decides by this text alone.
  std::string error;
  std::string trace = "[BACnet Write Debug] Target: " + outcome.destination + ", local_ip: " + local_text +
                      ", network: " + std::to_string(target.network) + ", mac: " + target.mac +
                      ", obj_type: " + std::to_string(object_type) +
                      ", instance: " + std::to_string(request.register_number) + ", value: " + value_text +
                      ", priority: " + std::to_string(priority) + "\nSent Packet: " + bracketed(frame) + "\n";
  switch (outcome.failure) {
    case ExchangeFailure::kBind:
      error = outcome.error;
      break;
    case ExchangeFailure::kSend:
      error = outcome.error;
      trace += "Send Error: " + outcome.detail + "\n";
      break;
    case ExchangeFailure::kReceive:
      error = outcome.error;
      trace += "Recv Error: " + outcome.detail + "\n";
      break;
    case ExchangeFailure::kTimeout:
      error = kTimeoutText;
      trace += "Recv Timeout\n";
      break;
    case ExchangeFailure::kNone: {
      trace += "Received " + std::to_string(outcome.datagram.size()) + " bytes from " + outcome.sender + ": " +
               bracketed(outcome.datagram) + "\n";
      // A reply alone is not success: one without a known status octet is reported as an error
      // too.
      const WriteReplyStatus status = scan_write_reply(outcome.datagram);
      if (const char* line = status_line(status)) trace += std::string(line) + "\n";
      if (status == WriteReplyStatus::kRejected) error = kDeviceRejectedWriteText;
      if (status == WriteReplyStatus::kError) error = kDeviceReturnedErrorText;
      if (status == WriteReplyStatus::kNone) error = kNoResponseStatusText;
      break;
    }
  }
  // A socket that could not even be opened leaves no trace.
  if (options.trace_file && outcome.failure != ExchangeFailure::kBind) write_trace(*options.trace_file, trace);
  if (!error.empty()) {
    core::console_line(std::string(http::kApiLogPrefix) + " logic_control BACnet Write Failed: " + error);
    return make_error(error);
  }
  return {};
}

}  // namespace tavrix::devices::bacnet
