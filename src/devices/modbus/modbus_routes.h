// The Modbus set-up routes: connection tests, connect and disconnect acknowledgements, tag
// discovery (Modbus TCP probe or REST source), one-shot reads, writes and the forced-poll
// acknowledgement. Every outcome is HTTP 200 with "status" and "success".
#pragma once
#include "devices/modbus/probe_client.h"
#include "devices/modbus/write_entry.h"
#include "http/web_control.h"

namespace tavrix::http { class Router; }

namespace tavrix::devices::modbus {

inline constexpr const char* kWriteWithoutPortText = "Modbus write refused: the request names no \"port\"";

struct ModbusRouteOptions {
  ProbeDeadlines deadlines;
  std::chrono::milliseconds test_connect_deadline{5000};
};

// `writes` names the serial write queue and the connector of the polling engine; they must
// outlive the router. An empty `web_control_allowed` refuses every write that arrives through
// the web server.
void register_modbus_routes(http::Router& router, WriteOptions writes,
                            http::WebControlAllowed web_control_allowed = {}, ModbusRouteOptions options = {});

}  // namespace tavrix::devices::modbus
