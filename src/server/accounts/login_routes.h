// POST /api/login, /api/logout and /api/heartbeat/session.
#pragma once
#include <optional>
#include <string>

#include "http/request.h"

namespace tavrix::server::accounts {

inline constexpr const char* kLoggedInText = "Logged in";
inline constexpr const char* kMissingCredentialsText = "Missing credentials";
inline constexpr const char* kInvalidCredentialsText = "Invalid credentials";
inline constexpr const char* kAccountLockedText = "Account locked";               // 403
inline constexpr const char* kTooManyFailuresText = "Too many failed logins";     // 429, from one address
inline constexpr const char* kLoginPath = "/api/login";
inline constexpr const char* kLoginProjectName = "default_project";
inline constexpr const char* kAdminRoleText = "admin";
inline constexpr const char* kUserRoleText = "user";

struct Accounts;

// The login's admission before its body is read: 429 while the client's address is locked for
// its failures; else the request holds its place as a login running from that address, and one
// that is likely to fail goes to the doubtful hashing lane (`doubtful` set). The loopback API's
// clients share one address and are the machine's own: only their accounts' locks apply.
std::optional<http::Response> admit_login(Accounts& accounts, http::Request& request, bool& doubtful);

}  // namespace tavrix::server::accounts
