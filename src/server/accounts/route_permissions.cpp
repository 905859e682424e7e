#include "server/accounts/route_permissions.h"

namespace tavrix::server::accounts {

namespace {

using http::Method;
constexpr Method kGet = Method::kGet;
constexpr Method kPost = Method::kPost;
constexpr Method kPut = Method::kPut;
constexpr Method kDel = Method::kDelete;

// A new route gets its line here, beside the routes of its kind.
constexpr RoutePermission kTable[] = {
    // Open to everyone: the login itself, health probes, the standby peer's heartbeat.
    {kPost, "/api/login", Access::kPublic},
    {kGet, "/health", Access::kPublic},
    {kGet, "/api/health", Access::kPublic},
    {kGet, "/api/redundancy/heartbeat", Access::kPublic},
    // Outside services' addresses (no secrets): the login screen reads them before a session.
    {kGet, "/api/service-addresses", Access::kPublic},

    // The session itself.
    {kPost, "/api/logout", Access::kSession},
    {kPost, "/api/heartbeat/session", Access::kSession},
    {kPost, "/api/auth/verify-system-password", Access::kSession},

    // Reads.
    {kGet, "/api/comm-status", Access::kMonitoring},
    {kGet, "/api/tags/count", Access::kMonitoring},
    {kGet, "/api/tags", Access::kMonitoring},
    {kGet, "/api/tags/by-type/{tag_type}", Access::kMonitoring},
    {kGet, "/api/tag-list/version", Access::kMonitoring},
    {kGet, "/api/tag-history", Access::kMonitoring},
    {kGet, "/api/schedules", Access::kMonitoring},
    {kGet, "/api/schedule/{schedule_id}", Access::kMonitoring},
    {kGet, "/api/control-logs", Access::kMonitoring},
    {kGet, "/api/access-logs", Access::kMonitoring},
    {kGet, "/api/configs", Access::kMonitoring},
    {kGet, "/api/bems/dashboard", Access::kMonitoring},
    {kGet, "/api/plugins", Access::kMonitoring},
    {kGet, "/api/rtu-blocks", Access::kMonitoring},
    {kGet, "/api/bacnet/whois/status", Access::kMonitoring},
    {kGet, "/api/mobile-server/status", Access::kMonitoring},
    {kGet, "/api/web-server/status", Access::kMonitoring},
    {kGet, "/ws/tags", Access::kMonitoring},
    {kGet, "/api/redundancy/status", Access::kMonitoring},
    // A browser that watches a project reads its files here; "config.scf" only an administrator.
    {kGet, "/api/project-file", Access::kMonitoring},

    // Acknowledging an alarm is part of watching the plant.
    {kPost, "/api/alarm-history/ack", Access::kMonitoring},
    {kPost, "/api/alarm-history/ack-all", Access::kMonitoring},

    // Device and value writes.
    {kPost, "/api/tags/write", Access::kControl},
    {kPost, "/api/control", Access::kControl},
    // Values stored as read from a device, without a device write: the Modbus and schedule
    // engines' intake and the desktop window's read-back after its own serial write. From the
    // network they would let a client show any value in place of the device's.
    {kPost, "/api/control-feedback", Access::kLoopback},
    {kPost, "/api/rtu-ingest", Access::kLoopback},
    {kPost, "/api/test-connection", Access::kControl},
    {kPost, "/api/connect", Access::kControl},
    {kPost, "/api/discover-tags", Access::kControl},
    {kPost, "/api/modbus/test-connection", Access::kControl},
    {kPost, "/api/modbus/connect", Access::kControl},
    {kPost, "/api/modbus/disconnect", Access::kControl},
    {kPost, "/api/modbus/read", Access::kControl},
    {kPost, "/api/modbus/write", Access::kControl},
    {kPost, "/api/modbus/discover-tags", Access::kControl},
    {kPost, "/api/modbus/force-poll", Access::kControl},
    {kPost, "/api/bacnet/whois/start", Access::kControl},
    {kPost, "/api/bacnet/whois/stop", Access::kControl},
    {kPost, "/api/bacnet/scan-device", Access::kControl},

    // Administration: accounts, system password, configuration, tags and schedules, bulk
    // deletes, servers and the mobile token, projects and their maintenance, redundancy.
    {kGet, "/api/users", Access::kAdmin},
    {kPost, "/api/users", Access::kAdmin},
    // The handler lets a user change only their own password, with the current one.
    {kPut, "/api/users/{username}", Access::kOwnAccount},
    {kPost, "/api/users/{username}/unlock", Access::kAdmin},
    {kDel, "/api/users/{username}", Access::kAdmin},
    {kPut, "/api/auth/system-password", Access::kAdmin},
    {kPost, "/api/configs", Access::kAdmin},
    {kPost, "/api/bems/settings", Access::kAdmin},
    {kPost, "/api/plugins/toggle", Access::kAdmin},
    {kPost, "/api/tags", Access::kAdmin},
    {kPut, "/api/tags/item/{tag_key}", Access::kAdmin},
    {kDel, "/api/tags/item/{tag_key}", Access::kAdmin},
    {kPut, "/api/tags/{tag_key}", Access::kAdmin},
    {kDel, "/api/tags/{tag_key}", Access::kAdmin},
    {kDel, "/api/tags/all", Access::kAdmin},
    {kDel, "/api/tag-history", Access::kAdmin},
    {kPost, "/api/schedule", Access::kAdmin},
    {kDel, "/api/schedule/{schedule_id}", Access::kAdmin},
    {kPost, "/api/mobile-server/start", Access::kAdmin},
    {kPost, "/api/mobile-server/stop", Access::kAdmin},
    {kGet, "/api/mobile-server/token", Access::kAdmin},
    {kPost, "/api/mobile-server/token", Access::kAdmin},
    {kPut, "/api/mobile-server/token-settings", Access::kAdmin},
    {kPost, "/api/web-server/start", Access::kAdmin},
    {kPost, "/api/web-server/stop", Access::kAdmin},
    {kPost, "/api/shutdown", Access::kAdmin},
    {kPost, "/api/close-project", Access::kAdmin},
    {kPost, "/api/configure-project", Access::kAdmin},
    {kPost, "/api/clean-history", Access::kAdmin},
    {kPost, "/api/vacuum-db", Access::kAdmin},
    {kPost, "/api/redundancy/config", Access::kAdmin},
};

}  // namespace

bool grants(const Permissions& p, Access access) {
  switch (access) {
    case Access::kPublic:
    case Access::kSession: return true;
    case Access::kMonitoring: return p.monitoring || p.control || p.admin;
    case Access::kControl: return p.control || p.admin;
    case Access::kAdmin: return p.admin;
    case Access::kOwnAccount: return true;
    case Access::kLoopback: return false;
  }
  return false;
}

std::span<const RoutePermission> route_permissions() { return kTable; }

std::optional<Access> required_access(http::Method method, std::string_view pattern) {
  for (const auto& entry : kTable) {
    if (entry.method == method && entry.pattern == pattern) return entry.access;
  }
  return std::nullopt;
}

}  // namespace tavrix::server::accounts
