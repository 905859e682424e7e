// The project's system password: the configs row "system_password" (a salted hash), else the
// installation's default (install.json, generated at the first start; never built in).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "database/pool.h"

namespace tavrix::server::accounts {

class PasswordChecks;

inline constexpr const char* kSystemPasswordMismatchText = "기존 비밀번호가 일치하지 않습니다.";
inline constexpr const char* kSystemPasswordLockedText = "Too many failed attempts; try again later";
inline constexpr const char* kNoSystemPasswordText = "No system password is configured";

// The stored hash (or legacy plain text); the installation default when the project has none.
Result<std::string> current_system_password(const database::Pool& pool);

// True on a match; a legacy plain-text value that matched is replaced by its hash.
Result<bool> check_system_password(const database::Pool& pool, PasswordChecks& checks, std::string_view candidate);

Status store_system_password(const database::Pool& pool, PasswordChecks& checks, std::string_view password);

}  // namespace tavrix::server::accounts
