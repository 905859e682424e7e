// The BACnet routes: the Who-Is scan (start, stop, status) and the device point scan.
#pragma once
#include "devices/bacnet/udp_exchange.h"
#include "devices/bacnet/whois.h"

namespace tavrix::http { class Router; }

namespace tavrix::devices::bacnet {

inline constexpr const char* kWhoIsStartPath = "/api/bacnet/whois/start";
inline constexpr const char* kWhoIsStopPath = "/api/bacnet/whois/stop";
inline constexpr const char* kWhoIsStatusPath = "/api/bacnet/whois/status";
inline constexpr const char* kScanDevicePath = "/api/bacnet/scan-device";

// The scanner must outlive the router.
void register_bacnet_routes(http::Router& router, WhoIsScanner& scanner = whois_scanner(),
                            ExchangeOptions scan_reads = {});

}  // namespace tavrix::devices::bacnet
