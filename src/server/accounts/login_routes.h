// POST /api/login, /api/logout and /api/heartbeat/session.
#pragma once

namespace tavrix::server::accounts {

inline constexpr const char* kLoggedInText = "Logged in";
inline constexpr const char* kMissingCredentialsText = "Missing credentials";
inline constexpr const char* kInvalidCredentialsText = "Invalid credentials";
inline constexpr const char* kAccountLockedText = "Account locked";
inline constexpr const char* kLoginProjectName = "default_project";
inline constexpr const char* kAdminRoleText = "admin";
inline constexpr const char* kUserRoleText = "user";

}  // namespace tavrix::server::accounts
