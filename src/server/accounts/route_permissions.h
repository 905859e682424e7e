// Who may call which route: the one table every route of the HTTP API is listed in. A route
// missing from it is refused on the web and mobile servers; a test fails when a registered
// route is absent, so a new route cannot slip in unchecked.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "http/request.h"

namespace tavrix::server::accounts {

enum class Access {
  kPublic,      // no session: login, health, the redundancy peer's heartbeat
  kSession,     // any logged-in user (logout, heartbeat, system-password check)
  kMonitoring,  // reads
  kControl,     // device and value writes
  kAdmin,       // users, configuration, servers, projects, bulk deletes; never on the mobile server
  kOwnAccount,  // a logged-in user for their own account, an administrator for any; never on mobile
  kLoopback,    // the engines' and the desktop window's own roads: only on the loopback API
};

// What an account may do, from its stored permissions.
struct Permissions {
  bool monitoring = false;
  bool control = false;
  bool admin = false;
};

bool grants(const Permissions& permissions, Access access);

struct RoutePermission {
  http::Method method;
  std::string_view pattern;  // exactly as registered, e.g. "/api/users/{username}"
  Access access;
};

std::span<const RoutePermission> route_permissions();

// nullopt for a route the table does not list.
std::optional<Access> required_access(http::Method method, std::string_view pattern);

}  // namespace tavrix::server::accounts
