/*
 * Records when each window last pinged and how much memory it reported, and lets a visitor walk
 * those records. The two IPC commands feed ping, and one mutex guards the map for all methods.
 */
#include "shell/windows/window_heartbeats.h"

#include <nlohmann/json.hpp>

#include "ipc/registry.h"
#include "shell/windows/window_commands.h"
#include "shell/windows/window_labels.h"

namespace tavrix::shell {

WindowHeartbeats::WindowHeartbeats(Clock now) : now_(std::move(now)) {}

void WindowHeartbeats::ping(std::string_view label, std::uint32_t memory_mb) {
  // The clock is read before the lock is taken, so a ping held up by a running scan is stored with
  // the time it arrived.
  const TimePoint now = now_();
  std::lock_guard lock(mutex_);
  auto it = entries_.find(label);
  if (it == entries_.end()) it = entries_.emplace(std::string(label), Entry{}).first;
  it->second = Entry{now, memory_mb};
}

void WindowHeartbeats::remove(std::string_view label) {
  std::lock_guard lock(mutex_);
  if (auto it = entries_.find(label); it != entries_.end()) entries_.erase(it);
}

std::optional<WindowHeartbeats::Entry> WindowHeartbeats::entry(std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(label);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void WindowHeartbeats::scan(const Visit& visit) {
  std::lock_guard lock(mutex_);
  // Read under the lock, after the stored pings took their times, so with a monotonic clock now is
  // not earlier than a last_ping that ping wrote.
  const TimePoint now = now_();
  // The visitor must not call back into this object: the mutex is not recursive and is still held
  // here.
  for (auto& [label, entry] : entries_) visit(label, entry, now);
}

void register_heartbeat_commands(ipc::Registry& registry, WindowHeartbeats& heartbeats) {
  using json = nlohmann::json;
  WindowHeartbeats* map = &heartbeats;
  registry.add_sync("viewer_ping", {}, [map](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    map->ping(kViewerWindowLabel, 0);
    return json(nullptr);
  });
  registry.add_sync("window_ping", {ipc::optional("memoryMb", ipc::ArgType::kU32)},
                    [map](const ipc::Args& args, const ipc::CallContext& context) -> Result<json> {
                      // The label comes from the call context, not from an argument, so
                      // window_ping refreshes the caller's own entry.
                      if (context.window_label.empty()) return make_error(kNotCalledFromWindowText);
                      map->ping(context.window_label,
                                static_cast<std::uint32_t>(args.opt_unsigned_int("memoryMb").value_or(0)));
                      return json(nullptr);
                    });
}

}  // namespace tavrix::shell
