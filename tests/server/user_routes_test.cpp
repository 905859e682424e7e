/*
 * Checks the user routes with real HTTP calls, then looks into the users table and tries logins to
 * see what was really stored. The tables of cases run from top to bottom on one database, so a row
 * may depend on an account that an earlier row created, renamed or stripped of its rights.
 * Refusals about the content of a request come as status 200 with an error object, while missing
 * rights or an ended session show in the HTTP status.
 */
#include "server/accounts/user_store.h"

#include <gtest/gtest.h>

#include "server/accounts_fixture.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;

class UserRoutes : public testing::AccountsTest {
 protected:
  void SetUp() override { start_servers(); }
  // Searches the raw reply for a hash before parsing it, so a leak in a field that no test reads
  // fails too. Each test that lists accounts repeats this check.
  nlohmann::json users() {
    const auto reply = call(loopback_, "GET", "/api/users");
    EXPECT_EQ(reply.body.find("$argon2"), std::string::npos) << reply.body;
    return reply.json()["users"];
  }
  // The status is 200 for refused requests as well; callers find the outcome in the "status" and
  // "message" fields.
  nlohmann::json send(const char* method, const std::string& path, const std::string& body = "") {
    const auto reply = call(loopback_, method, path, body);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json();
  }
  // The role column holds the permissions as JSON text. nullopt stands for no row under this name,
  // which is how the tests recognise a deleted or renamed account.
  std::optional<std::string> role_of(const std::string& name) {
    auto rows = db_.query("SELECT role FROM users WHERE username = ?", {name});
    if (!rows || rows->empty()) return std::nullopt;
    return std::get<std::string>(rows->front()[0]);
  }
};

TEST_F(UserRoutes, ListTheAccountsWithoutSecrets) {
  EXPECT_EQ(users(), nlohmann::json::parse(R"([{"id":1,"userId":"admin","password":"","locked":false,
      "permissions":{"monitoring":true,"control":true,"admin":true}}])"));
  // Writes past the routes what their checks would not produce: an empty role, a role that is no
  // JSON, one that is JSON but no object, and a row without a name. With the administrator that
  // makes five rows but four entries, because the nameless one is left out. The first two roles
  // fall back to monitoring alone, while the JSON value true is passed on as it is.
  ASSERT_TRUE(db_.execute("INSERT INTO users (username, password_hash, role) VALUES "
                          "('e', 'x', ''), ('v', 'x', 'viewer'), ('t', 'x', 'true'), (NULL, 'x', '{}')")
                  .ok());
  const auto list = users();
  ASSERT_EQ(list.size(), 4u);
  const nlohmann::json fallback = {{"monitoring", true}, {"control", false}, {"admin", false}};
  EXPECT_EQ(list[1]["permissions"], fallback);
  EXPECT_EQ(list[2]["permissions"], fallback);
  EXPECT_EQ(list[3]["permissions"], true);
  EXPECT_EQ(list[3]["id"], 4);
}

TEST_F(UserRoutes, TheAdministratorComesBackOnlyWhenNoAdministratorIsLeft) {
  ASSERT_TRUE(db_.execute("DELETE FROM users").ok());
  auto first = users();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["id"], 0);
  EXPECT_EQ(first[0]["password"], "***");
  auto second = users();
  EXPECT_EQ(second[0]["id"], 1);
  EXPECT_FALSE(login(web_, "admin", kAdminPassword).empty());

  // Renamed while it is the administrator: nobody gets "admin" back with the initial password.
  EXPECT_EQ(send("PUT", "/api/users/admin", R"({"userId":"Admin"})")["status"], "success");
  // A single entry shows that the listing did not add a second administrator beside the renamed
  // one.
  const auto renamed = users();
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0]["userId"], "Admin");
  // The two names differ only in case, so a login has to tell the spellings apart.
  EXPECT_EQ(login(web_, "admin", kAdminPassword), "");
}

TEST_F(UserRoutes, CreateUpdateAndDeleteAnswerWhatHappened) {
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    const char* message;  // nullptr: success
  };
  // Rows build on each other: op1 is created, updated and renamed to op2, which is why op3 cannot
  // take that name later. Both userId and user_id are accepted as keys. "seven77" has seven
  // characters and is too short, while "op1-pass" has eight and passes. Deleting a name nobody
  // holds counts as success, and the administrator's name is protected in capitals too.
  const Case cases[] = {
      {"POST", "/api/users", R"({"userId":""})", kUsernameRequiredText},
      {"POST", "/api/users", "{}", kUsernameRequiredText},
      {"POST", "/api/users", R"({"user_id":null})", kUsernameRequiredText},
      {"POST", "/api/users", R"({"user_id":"op1"})", kPasswordTooShortText},
      {"POST", "/api/users", R"({"user_id":"op1","password":"seven77"})", kPasswordTooShortText},
      {"POST", "/api/users", R"({"user_id":"op1","password":"op1-pass"})", nullptr},
      {"POST", "/api/users", R"({"userId":"op1","password":"other-pw"})", kUserExistsText},
      // No control character in a name: a NUL or a line end would log in as, or log, another.
      {"POST", "/api/users", R"({"userId":"u\u0000x","password":"op1-pass"})", kInvalidUserNameText},
      {"POST", "/api/users", R"({"userId":"u\u0001x","password":"op1-pass"})", kInvalidUserNameText},
      {"POST", "/api/users", R"({"userId":"u\nx","password":"op1-pass"})", kInvalidUserNameText},
      {"PUT", "/api/users/op1", R"({"userId":"op\u007f1"})", kInvalidUserNameText},
      {"PUT", "/api/users/op1", R"({"password":"","permissions":{"monitoring":true}})", nullptr},
      {"PUT", "/api/users/op1", R"({"userId":"op2"})", nullptr},
      {"PUT", "/api/users/ghost", R"({"permissions":{}})", kUserNotFoundText},
      {"POST", "/api/users", R"({"userId":"op3","password":"op3-pass"})", nullptr},
      {"PUT", "/api/users/op3", R"({"userId":"op2"})", kUserExistsText},
      {"DELETE", "/api/users/ADMIN", "", kCannotDeleteAdminText},
      {"DELETE", "/api/users/nobody", "", nullptr},
      {"DELETE", "/api/users/op3", "", nullptr},
      // The only administrator keeps administration.
      {"PUT", "/api/users/admin", R"({"permissions":{"monitoring":true}})", kLastAdminText},
      {"POST", "/api/users", R"({"userId":"boss","password":"boss-pass","permissions":{"admin":true}})", nullptr},
      {"PUT", "/api/users/admin", R"({"permissions":{"monitoring":true}})", nullptr},
      {"PUT", "/api/users/boss", R"({"permissions":{"control":true}})", kLastAdminText},
      {"DELETE", "/api/users/boss", "", kLastAdminText},
  };
  // The last five rows hand administration over. The account admin may give it up only after boss
  // has received it; from then on boss is the last administrator and can be neither demoted nor
  // deleted.
  for (const auto& c : cases) {
    const auto reply = send(c.method, c.path, c.body);
    if (c.message == nullptr) {
      EXPECT_EQ(reply, nlohmann::json({{"status", "success"}})) << c.method << " " << c.path << " " << c.body;
    } else {
      EXPECT_EQ(reply["status"], "error") << c.path << " " << c.body;
      EXPECT_EQ(reply["message"], c.message) << c.path << " " << c.body;
    }
  }
  // The rename left nothing under op1, and op2 carries the permissions set before it.
  EXPECT_EQ(role_of("op1"), std::nullopt);
  EXPECT_EQ(role_of("op2"), R"({"monitoring":true})");
  EXPECT_EQ(role_of("op3"), std::nullopt);
  // The password chosen for op1 still opens op2: neither the empty password in the update nor the
  // rename replaced it.
  EXPECT_FALSE(login(web_, "op2", "op1-pass").empty());
  EXPECT_FALSE(login(web_, "boss", "boss-pass").empty());
  auto hash = db_.query("SELECT password_hash FROM users WHERE username = 'op2'");
  EXPECT_TRUE(std::get<std::string>(hash->front()[0]).starts_with("$argon2id$"));
  users();  // no hash in the listing
}

// A new password needs the current password of whoever asks: the account's own, or the
// administrator's who changes another account; a user who is no administrator changes only
// their own password.
TEST_F(UserRoutes, APasswordChangeNeedsTheCurrentPasswordOfWhoeverAsks) {
  // op1 has control but not administration, so its 403 answers below come from the missing admin
  // right.
  add_user("op1", "op1-pass", {{"monitoring", true}, {"control", true}});
  add_user("op2", "op2-pass", {{"monitoring", true}});
  const std::string admin = login(web_, "admin", kAdminPassword);
  std::string op1 = login(web_, "op1", "op1-pass");
  ASSERT_FALSE(admin.empty());
  ASSERT_FALSE(op1.empty());
  struct Case {
    std::uint16_t port;
    const char* who;  // "admin", "op1" or "" (no session)
    const char* target;
    nlohmann::json body;
    int status;
    const char* message;  // nullptr: success
  };
  // Refused rows must leave the passwords alone, since later rows still rely on them. A userId
  // equal to the account's own name is no rename and passes, while "boss" is refused with 403
  // despite the right current password. The last row has to stay last: it ends op1's session, and
  // a row after it with the same token would get 401.
  const Case cases[] = {
      {web_, "op1", "op1", {{"password", "op1-new-pass"}}, 200, kCurrentPasswordRequiredText},
      {web_, "op1", "op1", {{"password", "op1-new-pass"}, {"currentPassword", "guess"}}, 200, kCurrentPasswordWrongText},
      {web_, "op1", "op1", {{"password", "short"}, {"currentPassword", "op1-pass"}}, 200, kPasswordTooShortText},
      {web_, "op1", "op2", {{"password", "op2-new-pass"}, {"currentPassword", "op1-pass"}}, 403, kPermissionDeniedText},
      {web_, "op1", "op1", {{"permissions", {{"admin", true}}}}, 403, kPermissionDeniedText},
      {web_, "op1", "op1", {{"userId", "boss"}, {"password", "op1-new-pass"}, {"currentPassword", "op1-pass"}}, 403,
       kPermissionDeniedText},
      // The account's password is not the administrator's.
      {web_, "admin", "op2", {{"password", "op2-new-pass"}, {"currentPassword", "op2-pass"}}, 200, kCurrentPasswordWrongText},
      {web_, "admin", "op2", {{"password", "op2-new-pass"}, {"currentPassword", kAdminPassword}}, 200, nullptr},
      // On the loopback API a password change names its caller by a session too.
      {loopback_, "", "op2", {{"password", "op2-third-pw"}, {"currentPassword", kAdminPassword}}, 403, kPermissionDeniedText},
      {loopback_, "admin", "op2", {{"password", "op2-third-pw"}, {"currentPassword", kAdminPassword}}, 200, nullptr},
      {web_, "op1", "op1", {{"userId", "op1"}, {"password", "op1-new-pass"}, {"currentPassword", "op1-pass"}}, 200, nullptr},
  };
  for (const auto& c : cases) {
    const std::string who = c.who;
    // An empty name sends no session at all, which the loopback row needs to show that being on
    // that port is not enough for a password change.
    const Headers headers = who == "admin" ? bearer(admin) : who == "op1" ? bearer(op1) : Headers{};
    const auto reply = call(c.port, "PUT", std::string("/api/users/") + c.target, c.body.dump(), headers);
    EXPECT_EQ(reply.status, c.status) << who << " -> " << c.target << " " << c.body.dump() << ": " << reply.body;
    if (c.message == nullptr) {
      EXPECT_EQ(reply.json()["status"], "success") << c.body.dump();
    } else {
      EXPECT_EQ(reply.json()["message"], c.message) << c.body.dump();
    }
  }
  // The refused request for admin left no trace in the role. The keys stand in alphabetical order
  // because nlohmann::json sorts the members of an object.
  EXPECT_EQ(role_of("op1"), R"({"control":true,"monitoring":true})");
  EXPECT_FALSE(login(web_, "op1", "op1-new-pass").empty());
  EXPECT_EQ(login(web_, "op1", "op1-pass"), "");
  EXPECT_FALSE(login(web_, "op2", "op2-third-pw").empty());
  EXPECT_EQ(call(web_, "PUT", "/api/users/op1", R"({"password":"x"})", bearer(op1)).status, 401)
      << "its own change ended op1's session";
}

// A name with a control character is nobody's, even where an older database holds one.
TEST_F(UserRoutes, ANameWithAControlCharacterDoesNotLogIn) {
  // The explicit length 3 keeps the NUL and the x behind it; built from the literal alone, the
  // name would end after "u".
  for (const std::string& name : {std::string("u\0x", 3), std::string("u\x01x"), std::string("u\nx")}) {
    // Inserted past the create route, which refuses such names. The hash belongs to the very
    // password sent below, so the name is what remains as the reason for the 401.
    ASSERT_TRUE(db_.execute("INSERT INTO users (username, password_hash, role) VALUES (?, ?, '{}')",
                            {name, core::hash_password("op1-pass")})
                    .ok());
  }
  for (const char* name : {R"(u\u0000x)", R"(u\u0001x)", R"(u\nx)"}) {
    const auto reply = call(web_, "POST", "/api/login", std::string(R"({"userId":")") + name + R"(","password":"op1-pass"})");
    EXPECT_EQ(reply.status, 401) << name;
  }
}

}  // namespace
}  // namespace tavrix::server::accounts
