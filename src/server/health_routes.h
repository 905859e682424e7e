// Health check and the communication status.
#pragma once
#include <functional>

namespace tavrix::http { class Router; }

namespace tavrix::server {

inline constexpr const char* kHealthMessage = "Tavrix Native Core Engine OK";

// Whether the native Modbus engine polls now (the window that monitors, or the start without one).
using ModbusPolling = std::function<bool()>;

// GET /api/comm-status answers {"modbus_polling": bool} when `modbus_polling` is given, so that
// every screen can say that the devices are not being read; {} otherwise.
void register_health_routes(http::Router& router, ModbusPolling modbus_polling = {});

}  // namespace tavrix::server
