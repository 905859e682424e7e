// What the shell does with one checked bridge request of a window's page: the program's commands
// go to the registry, the shell's own operations (events, window title and drag) only when the
// window's permissions grant them. Every request is answered exactly once through `reply`, which
// may be called on another thread (asynchronous commands answer on theirs).
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/bridge_message.h"
#include "desktop/event_subscriptions.h"
#include "ipc/registry.h"

namespace tavrix::desktop {

inline constexpr const char* kNoCommandsText = "IPC commands are not available yet";

// The shell's permission error for an operation the window's permissions do not grant.
std::string permission_denied_text(std::string_view label, std::string_view operation);

struct BridgeDispatchDeps {
  // Whether the window with this label may use this shell operation ("plugin:event|listen").
  std::function<bool(std::string_view label, std::string_view operation)> is_granted;
  EventSubscriptions* subscriptions = nullptr;
  // Delivers a page's event to every window that listens (including its sender).
  std::function<void(std::string_view event, std::string json_payload)> emit_to_all;
  // A granted window operation on the calling window; the answer or an error text.
  std::function<Result<nlohmann::json>(std::string_view label, const BridgeRequest& request)> window_operation;
};

class BridgeDispatch {
 public:
  explicit BridgeDispatch(BridgeDispatchDeps deps) : deps_(std::move(deps)) {}

  // Before the first page can call; the registry outlives the windows.
  void attach(ipc::Registry& registry) { registry_.store(&registry); }

  void handle(std::string_view label, BridgeRequest request, ipc::Reply reply);

 private:
  BridgeDispatchDeps deps_;
  std::atomic<ipc::Registry*> registry_{nullptr};
};

}  // namespace tavrix::desktop
