// One request, one reply over UDP: each exchange binds a socket of its own, sends one datagram
// and waits for the answer of the device it addressed. A batch runs many exchanges at once on
// one private I/O loop, at most `max_in_flight` sockets open at a time, so a controller with a
// thousand objects neither exhausts file descriptors nor floods the controller.
//
// The socket is connected to the destination: the kernel then drops datagrams from any other
// sender and reports a closed destination port as a refused connection. A datagram from the
// destination that carries another invoke id, or a ReadProperty acknowledgement of another
// object or property than the request's, is skipped, and the wait goes on.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/result.h"
#include "devices/bacnet/frames.h"

namespace tavrix::devices::bacnet {

// Shown for a refused or reset destination port (the device is off-line or not listening).
inline constexpr const char* kDeviceOfflineText =
    "DDC 장치가 오프라인이거나 포트(47808)가 열려있지 않습니다. (현재 연결은 원격 호스트에 의해 강제로 끊겼습니다. (os error 10054))";
// Shown when the destination's host name does not resolve.
inline constexpr const char* kHostNotFoundText = "알려진 호스트가 없습니다. (os error 11001)";

// Errors of host name resolution, so they can be told apart from socket errors.
const std::error_category& resolver_category();
// The text shown for a socket failure.
std::string bacnet_socket_error_text(const std::error_code& error);

// "host:port" unchanged; a text without ":" gets ":<default_port>".
std::string destination_with_port(std::string_view target, std::uint16_t default_port = kDefaultPort);

struct Exchange {
  std::string destination;                   // host or host:port
  std::optional<std::string> local_address;  // address to bind (port 0); none: 0.0.0.0
  Bytes frame;
  std::uint8_t invoke_id = kReadInvokeId;
};

struct ExchangeOptions {
  std::chrono::milliseconds reply_timeout{1500};
  std::size_t buffer_bytes = 2048;
  std::size_t max_in_flight = 64;
  std::uint16_t default_port = kDefaultPort;
};

enum class ExchangeFailure { kNone, kBind, kSend, kReceive, kTimeout };

struct ExchangeOutcome {
  ExchangeFailure failure = ExchangeFailure::kNone;
  std::string error;   // the text shown: bacnet_socket_error_text or "Timeout"
  std::string detail;  // the failure's own description (for traces)
  std::string destination;  // host:port the request went to
  Bytes datagram;           // the reply
  std::string sender;       // host:port of the reply
  bool ok() const { return failure == ExchangeFailure::kNone; }
};

ExchangeOutcome run_exchange(const Exchange& exchange, const ExchangeOptions& options = {});
// Outcomes in the order of `exchanges`.
std::vector<ExchangeOutcome> run_exchanges(const std::vector<Exchange>& exchanges, const ExchangeOptions& options = {});

// One ReadProperty exchange: the value octets of the reply, or its error text.
Result<Bytes> bacnet_read_property(std::string_view target, const std::optional<std::string>& local_address,
                                   std::uint16_t network, std::string_view mac_text, std::uint16_t object_type,
                                   std::uint32_t instance, std::uint8_t property,
                                   std::optional<std::uint32_t> array_index = std::nullopt,
                                   const ExchangeOptions& options = {});

// The local IPv4 address the system would send from towards `destination` (host:port): a UDP
// socket is connected there, which picks the route without sending anything.
std::optional<std::string> route_local_address(std::string_view destination);

}  // namespace tavrix::devices::bacnet
