// The `users` table of the open project: accounts, their password hashes and permissions.
// Functions take the pool of a read guard the caller holds; the routes turn results into replies.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "database/pool.h"
#include "database/records/request_payloads.h"
#include "server/accounts/route_permissions.h"

namespace tavrix::server::accounts {

class PasswordChecks;


inline constexpr const char* kUsernameRequiredText = "Username required";
inline constexpr const char* kCannotDeleteAdminText = "Cannot delete admin user";
inline constexpr const char* kUserExistsText = "User already exists";
inline constexpr const char* kUserNotFoundText = "User not found";
inline constexpr const char* kLastAdminText = "The last administrator cannot be deleted or lose administration";
inline constexpr std::size_t kMinPasswordLength = 8;  // characters (UTF-8 code points)
inline constexpr const char* kPasswordTooShortText = "Password must be at least 8 characters";
inline constexpr const char* kInvalidUserNameText = "Invalid user name: it holds a control character";
inline constexpr const char* kCurrentPasswordRequiredText = "Current password required";
inline constexpr const char* kCurrentPasswordWrongText = "Current password is incorrect";

// Why a new password or user name cannot be stored; nullopt when it can.
std::optional<std::string> password_refusal(std::string_view password);
std::optional<std::string> user_name_refusal(std::string_view name);

// The permissions as the listing shows them: the stored JSON when it parses, else
// {"admin":false,"control":false,"monitoring":true}.
nlohmann::json permissions_json(const std::optional<std::string>& role);
// What the permissions grant: only an object's members that are JSON true count; administration
// grants everything, control grants monitoring.
Permissions permissions_of(const std::optional<std::string>& role);

struct StoredUser {
  std::string username;
  std::optional<std::string> password_hash;
  std::optional<std::string> role;
};

// The account of exactly that name (case matters); nullopt when there is none.
Result<std::optional<StoredUser>> find_user(const database::Pool& pool, const std::string& username);

// GET /api/users's "users". When no account named "admin" and no other administrator exists,
// the initial administrator (installation settings) is created and listed first as a placeholder.
nlohmann::json list_users(const database::Pool& pool);
Status create_user(const database::Pool& pool, PasswordChecks& checks, const database::records::UserPayload& payload);
// Password, then permissions, then the rename, in one transaction.
Status update_user(const database::Pool& pool, PasswordChecks& checks, const std::string& username,
                   const database::records::UserPayload& payload);
// Deleting a user that does not exist succeeds.
Status delete_user(const database::Pool& pool, const std::string& username);

// A legacy plain-text password replaced by its hash after a successful check; only when the
// stored value is still the one that was checked.
void rehash_legacy_password(const database::Pool& pool, PasswordChecks& checks, const std::string& username,
                            const std::string& old_value, const std::string& password);

}  // namespace tavrix::server::accounts
