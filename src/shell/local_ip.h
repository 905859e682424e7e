// The local address used for outgoing traffic: a UDP socket "connected" to a public address
// makes the system choose the outgoing interface; no datagram is sent.
#pragma once
#include <cstdint>
#include <string>

namespace tavrix::shell {

inline constexpr const char* kLocalIpFallback = "192.168.0.x";
inline constexpr const char* kDefaultRouteProbeAddress = "8.8.8.8";
inline constexpr std::uint16_t kDefaultRouteProbePort = 80;

// The local IP text (dotted IPv4 or IPv6 text) of a socket connected to `address`:`port`;
// kLocalIpFallback when any step fails.
std::string local_ip_toward(const std::string& address = kDefaultRouteProbeAddress,
                            std::uint16_t port = kDefaultRouteProbePort);

}  // namespace tavrix::shell
