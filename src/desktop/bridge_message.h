// The messages a page's bridge script posts to the shell, read from the text it posts. A message
// is only read when it carries the run's secret; everything else about it is then checked here,
// before anything acts on it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::desktop {

inline constexpr const char* kBridgeRefusedText = "IPC message refused: not from this application's page";
inline constexpr const char* kBridgeMalformedText = "IPC message malformed";
inline constexpr std::size_t kBridgeMaxMessageBytes = 64 * 1024 * 1024;

enum class BridgeKind { kInvoke, kListen, kUnlisten, kEmit, kWindow };

struct BridgeRequest {
  BridgeKind kind = BridgeKind::kInvoke;
  std::string name;  // command, event, or window operation ("set_title", "start_dragging", ...)
  nlohmann::json args = nlohmann::json::object();  // invoke and window operations
  nlohmann::json payload;                          // emit
  std::uint64_t listener_id = 0;                   // listen, unlisten
};

// The secret is compared in constant time; a message without it is refused with
// kBridgeRefusedText before any other field is looked at.
Result<BridgeRequest> parse_bridge_message(std::string_view text, std::string_view secret);

// The shell operation a request needs from the window's permissions ("plugin:event|listen"),
// empty for the program's own commands, which every window may call.
std::string required_operation(const BridgeRequest& request);

}  // namespace tavrix::desktop
