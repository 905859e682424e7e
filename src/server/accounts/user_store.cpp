/*
 * Reads and changes the accounts in the `users` table, whose rows hold a name, a password hash and
 * the permissions as JSON text. Creating a user validates and hashes before it inserts; updating
 * and deleting both go through change_user, which checks and writes on one connection inside one
 * transaction, so that the last administrator stays. Rights are judged by permissions_of, which
 * reads the text through permissions_json. Listing can also write: it inserts the initial
 * administrator when the table has neither that name nor another administrator.
 */
#include "server/accounts/user_store.h"

#include <functional>

#include "core/install_settings.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "database/schema.h"
#include "server/accounts/password_checks.h"
#include "core/text.h"
#include "http/status_reply.h"
#include "server/log_target.h"

namespace tavrix::server::accounts {

namespace {

using database::text_of;
using database::Value;

// Built once, on first use; permissions_json returns copies of it, so a caller may change what it
// gets.
const nlohmann::json& default_permissions() {
  static const nlohmann::json kDefault = {{"monitoring", true}, {"control", false}, {"admin", false}};
  return kDefault;
}

// A missing key, the number 1 and the string "true" all count as false. The type test has to come
// before get<bool>(), which throws on a value of another type.
bool flag(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// An explicit transaction on one connection; rolled back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes SQLite's write lock at the start, so no other connection can change the
  // administrators between their count and the commit.
  explicit Transaction(database::Connection& conn) : conn_(conn) { begun_ = conn_.exec("BEGIN IMMEDIATE").ok(); }
  // The early returns of change_user end here, which undoes partial work: a new password hash
  // already written is taken back when the rename after it meets a taken name.
  ~Transaction() {
    if (begun_ && !done_) (void)conn_.exec("ROLLBACK");
  }
  bool begun() const { return begun_; }
  Status commit() {
    done_ = true;
    return conn_.exec("COMMIT");
  }

 private:
  database::Connection& conn_;
  bool begun_ = false;
  bool done_ = false;
};

// Administrators other than `except`, read on the transaction's connection.
Result<std::size_t> other_admins(database::Connection& conn, const std::string& except) {
  // Roles are JSON text, so they are judged here by permissions_of and not in SQL. With
  // administrators a and b and `except` a, the result is 1.
  auto rows = conn.query("SELECT username, role FROM users");
  if (!rows) return Error{rows.error()};
  std::size_t n = 0;
  for (const auto& row : *rows) {
    const auto name = text_of(row[0]);
    if (!name || *name == except) continue;
    if (permissions_of(text_of(row[1])).admin) ++n;
  }
  return n;
}

// Changes `username`'s row in one transaction, after refusing a change that takes the rights of
// the last administrator. A user that is not there: `missing`.
Status change_user(const database::Pool& pool, const std::string& username, bool takes_admin_rights,
                   const Status& missing, const std::function<Status(database::Connection&)>& change) {
  auto conn = pool.acquire();
  if (!conn) return Error{conn.error()};
  // Declared after `conn`, so it is destroyed first and can still roll back on a connection that
  // is held.
  Transaction tx(**conn);
  if (!tx.begun()) return make_error("could not start a transaction");
  auto found = (*conn)->query("SELECT role FROM users WHERE username = ?", {username});
  if (!found) return Error{found.error()};
  // The caller decides what an absent user means: update_user passes an error, delete_user a
  // success.
  if (found->empty()) return missing;
  // The count is needed only when the row has administration now. Deleting a plain operator skips
  // it; deleting the sole administrator finds 0 others and is refused.
  if (takes_admin_rights && permissions_of(text_of(found->front()[0])).admin) {
    auto others = other_admins(**conn, username);
    if (!others) return Error{others.error()};
    if (*others == 0) return make_error(kLastAdminText);
  }
  if (auto done = change(**conn); !done) return done;
  return tx.commit();
}

}  // namespace

std::optional<std::string> password_refusal(std::string_view password) {
  std::size_t code_points = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
  // once. Four two-byte letters fill 8 bytes but count as 4, and are refused.
  for (const char c : password)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++code_points;
  if (code_points < kMinPasswordLength) return std::string(kPasswordTooShortText);
  return std::nullopt;
}

std::optional<std::string> user_name_refusal(std::string_view name) {
  // A NUL or a line end in a name would log in as, and log lines show, something else.
  if (core::has_control_character(name)) return std::string(kInvalidUserNameText);
  return std::nullopt;
}

nlohmann::json permissions_json(const std::optional<std::string>& role) {
  if (!role || role->empty()) return default_permissions();
  // Text that parses is returned whatever its JSON type, so a stored `[1]` comes back as an array;
  // permissions_of has to test for an object itself.
  auto parsed = core::json::parse_limited(*role);
  if (!parsed) return default_permissions();
  return std::move(*parsed);
}

Permissions permissions_of(const std::optional<std::string>& role) {
  const nlohmann::json p = permissions_json(role);
  // An array or a number is given monitoring, as absent text is. An empty object differs: it goes
  // through the flags below and grants nothing.
  if (!p.is_object()) return Permissions{.monitoring = true};
  Permissions out;
  // The order matters, since each right builds on the one before: {"control":true} gives admin
  // false, control true and, through control, monitoring true.
  out.admin = flag(p, "admin");
  out.control = out.admin || flag(p, "control");
  out.monitoring = out.control || flag(p, "monitoring");
  return out;
}

Result<std::optional<StoredUser>> find_user(const database::Pool& pool, const std::string& username) {
  auto rows = pool.query("SELECT username, password_hash, role FROM users WHERE username = ?", {username});
  if (!rows) return Error{rows.error()};
  // No row is a success holding nullopt, kept apart from a failed query, so that create_user does
  // not take a database error for a free name.
  if (rows->empty()) return std::optional<StoredUser>{};
  const auto& row = rows->front();
  return std::optional<StoredUser>{StoredUser{text_of(row[0]).value_or(""), text_of(row[1]), text_of(row[2])}};
}

nlohmann::json list_users(const database::Pool& pool) {
  nlohmann::json users = nlohmann::json::array();
  // Both stay false when the query fails, so the test after the loop looks at `rows` first: an
  // unreadable table must not pass for one without an administrator.
  bool has_admin_name = false;
  bool has_administrator = false;
  auto rows = pool.query("SELECT username, role FROM users");
  if (!rows) core::logger(kServerLogTarget)->error("{} user listing failed: {}", http::kApiLogPrefix, rows.error());
  if (rows) {
    std::int64_t n = 0;
    for (const auto& row : *rows) {
      const auto name = text_of(row[0]);
      if (!name) continue;
      const auto role = text_of(row[1]);
      has_admin_name = has_admin_name || *name == database::kAdminUser;
      has_administrator = has_administrator || permissions_of(role).admin;
      // The id is the position in this listing, counted from 1 over the rows that have a name. It
      // is not stored and can change when users come or go.
      users.push_back({{"id", ++n}, {"userId", *name}, {"permissions", permissions_json(role)}, {"password", ""}});
    }
  }
  // Recreating "admin" beside another administrator would reopen the account with the initial
  // password after someone deliberately renamed or removed it.
  if (!rows || has_admin_name || has_administrator) return users;
  auto settings = core::ensure_install_credentials();
  if (!settings || !settings->initial_admin_password_hash) {
    core::logger(kServerLogTarget)->error("{} initial administrator not created: {}", http::kApiLogPrefix,
                                          settings ? "no initial password" : settings.error());
  } else if (auto done = pool.execute("INSERT OR IGNORE INTO users (username, password_hash, role) VALUES (?, ?, ?)",
                                      {std::string(database::kAdminUser), *settings->initial_admin_password_hash,
                                       std::string(database::kAdminRole)});
             !done) {
    core::logger(kServerLogTarget)->error("{} initial administrator not created: {}", http::kApiLogPrefix, done.error());
  }
  // Id 0 keeps clear of the ids counted above.
  users.insert(users.begin(), nlohmann::json{{"id", 0},
                                             {"userId", database::kAdminUser},
                                             {"permissions", {{"monitoring", true}, {"control", true}, {"admin", true}}},
                                             {"password", "***"}});
  return users;
}

Status create_user(const database::Pool& pool, PasswordChecks& checks, const database::records::UserPayload& payload) {
  if (!payload.user_id || payload.user_id->empty()) return make_error(kUsernameRequiredText);
  if (auto refused = user_name_refusal(*payload.user_id)) return make_error(*refused);
  // A missing password is checked as an empty one, and its 0 characters fall short of the minimum.
  if (auto refused = password_refusal(payload.password.value_or(""))) return make_error(*refused);
  const std::string hash = checks.hash(payload.password.value_or(""));
  // Without permissions in the payload the stored text is an empty object, which grants nothing,
  // not even the monitoring that an empty text would give.
  const std::string role = payload.permissions ? payload.permissions->dump() : "{}";
  auto existing = find_user(pool, *payload.user_id);
  if (!existing) return Error{existing.error()};
  if (existing->has_value()) return make_error(kUserExistsText);
  auto done = pool.execute("INSERT INTO users (username, password_hash, role) VALUES (?, ?, ?)",
                           {*payload.user_id, hash, role});
  if (!done) return Error{done.error()};
  return {};
}

Status update_user(const database::Pool& pool, PasswordChecks& checks, const std::string& username,
                   const database::records::UserPayload& payload) {
  std::optional<std::string> hash;
  // An empty user_id means no rename, and an empty password below means that the old one stays;
  // neither is an error here.
  if (payload.user_id && !payload.user_id->empty()) {
    if (auto refused = user_name_refusal(*payload.user_id)) return make_error(*refused);
  }
  if (payload.password && !payload.password->empty()) {
    if (auto refused = password_refusal(*payload.password)) return make_error(*refused);
    // Hashed before change_user starts, so the database's write lock is not held during the
    // hashing.
    hash = checks.hash(*payload.password);
  }
  // The new permissions are judged by the rules that will apply once they are stored:
  // {"control":true} takes administration away, {"admin":true} does not, and a payload without
  // permissions leaves it alone.
  const bool takes_admin_rights = payload.permissions && !permissions_of(payload.permissions->dump()).admin;
  return change_user(pool, username, takes_admin_rights, make_error(kUserNotFoundText),
                     [&](database::Connection& conn) -> Status {
    if (hash) {
      if (auto d = conn.execute("UPDATE users SET password_hash = ? WHERE username = ?", {*hash, username}); !d)
        return Error{d.error()};
    }
    if (payload.permissions) {
      if (auto d = conn.execute("UPDATE users SET role = ? WHERE username = ?", {payload.permissions->dump(), username});
          !d)
        return Error{d.error()};
    }
    // The rename comes last because the updates above find the row by its old name.
    if (payload.user_id && !payload.user_id->empty() && *payload.user_id != username) {
      // Read inside the transaction, so no other connection can take the name between this check
      // and the rename.
      auto taken = conn.query("SELECT 1 FROM users WHERE username = ?", {*payload.user_id});
      if (!taken) return Error{taken.error()};
      if (!taken->empty()) return make_error(kUserExistsText);
      if (auto d = conn.execute("UPDATE users SET username = ? WHERE username = ?", {*payload.user_id, username}); !d)
        return Error{d.error()};
    }
    return {};
  });
}

Status delete_user(const database::Pool& pool, const std::string& username) {
  // Compared in lower case, so "Admin" is refused as well, although lookups by name are exact.
  // This holds however many other administrators there are.
  if (core::ascii_lower(username) == database::kAdminUser) return make_error(kCannotDeleteAdminText);
  // Deleting a user that is not there is done already.
  return change_user(pool, username, true, Status{}, [&](database::Connection& conn) -> Status {
    if (auto d = conn.execute("DELETE FROM users WHERE username = ?", {username}); !d) return Error{d.error()};
    return {};
  });
}

void rehash_legacy_password(const database::Pool& pool, PasswordChecks& checks, const std::string& username,
                            const std::string& old_value, const std::string& password) {
  const std::string hash = checks.hash(password);
  // If the password was changed after the check, the last condition matches no row and the newer
  // hash stays.
  auto done = pool.execute("UPDATE users SET password_hash = ? WHERE username = ? AND password_hash = ?",
                           {hash, username, old_value});
  // A failure is only logged; the old value stays in the row, so a later login can try again.
  if (!done) core::logger(kServerLogTarget)->error("{} password of {} not rehashed: {}", http::kApiLogPrefix, username, done.error());
}

}  // namespace tavrix::server::accounts
