// The script the shell injects at document start into the top frame of the application's own
// pages: the bridge object the front end finds under its three global names, the function the
// shell calls to deliver events, and the address of the API the shell serves. The run's secret
// lives only in its closure; frames of other origins never get the script, so they cannot learn it.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::desktop {

// The script message handler's name: window.webkit.messageHandlers.<name>.
inline constexpr const char* kBridgeHandlerName = "tavrix";
// The page function the shell calls with (event, payload JSON text).
inline constexpr const char* kDeliverFunction = "__TAVRIX_DELIVER__";

// A random secret for this run: 32 bytes from libsodium as 64 hexadecimal digits.
std::string make_bridge_secret();

// `api_base`: the loopback API the page's HTTP calls go to, as the bridge's `apiBase`.
std::string bridge_script(std::string_view secret, std::string_view window_label, std::string_view api_base);

// The script that hands one event to the page (payload: JSON text).
std::string deliver_script(std::string_view event, std::string_view json_payload);

}  // namespace tavrix::desktop
