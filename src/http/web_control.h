// The web server's monitoring-only mode: writes that arrive from the network (the web server and
// the mobile server, whose clients are outside the plant room as well) pass only while the web
// server's allow_control setting is on; the loopback API (the desktop window and the engines) is
// never gated. The Modbus write route and the control path both refuse by this one rule and text.
#pragma once
#include <functional>
#include <string_view>

#include "http/request.h"

namespace tavrix::http {

inline constexpr const char* kWebControlRefusedText = "웹 원격 제어가 비활성화되어 있습니다. (모니터링 전용)";

// Whether the web server's allow_control setting lets control writes through; empty refuses them.
using WebControlAllowed = std::function<bool()>;

// True when a write through `server` must be refused; then one API console line names `caller`
// and the server.
bool web_write_refused(ServerType server, const WebControlAllowed& allowed, std::string_view caller);

}  // namespace tavrix::http
