#include "server/accounts/user_store.h"

#include <gtest/gtest.h>

#include "server/accounts_fixture.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;

class UserRoutes : public testing::AccountsTest {
 protected:
  void SetUp() override { start_servers(); }
  nlohmann::json users() {
    const auto reply = call(loopback_, "GET", "/api/users");
    EXPECT_EQ(reply.body.find("$argon2"), std::string::npos) << reply.body;
    return reply.json()["users"];
  }
  nlohmann::json send(const char* method, const std::string& path, const std::string& body = "") {
    const auto reply = call(loopback_, method, path, body);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json();
  }
  std::optional<std::string> role_of(const std::string& name) {
    auto rows = db_.query("SELECT role FROM users WHERE username = ?", {name});
    if (!rows || rows->empty()) return std::nullopt;
    return std::get<std::string>(rows->front()[0]);
  }
};

TEST_F(UserRoutes, ListTheAccountsWithoutSecrets) {
  EXPECT_EQ(users(), nlohmann::json::parse(R"([{"id":1,"userId":"admin","password":"",
      "permissions":{"monitoring":true,"control":true,"admin":true}}])"));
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
  const auto renamed = users();
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0]["userId"], "Admin");
  EXPECT_EQ(login(web_, "admin", kAdminPassword), "");
}

TEST_F(UserRoutes, CreateUpdateAndDeleteAnswerWhatHappened) {
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    const char* message;  // nullptr: success
  };
  const Case cases[] = {
      {"POST", "/api/users", R"({"userId":""})", kUsernameRequiredText},
      {"POST", "/api/users", "{}", kUsernameRequiredText},
      {"POST", "/api/users", R"({"user_id":null})", kUsernameRequiredText},
      {"POST", "/api/users", R"({"user_id":"op1"})", nullptr},
      {"POST", "/api/users", R"({"userId":"op1","password":"other"})", kUserExistsText},
      {"PUT", "/api/users/op1", R"({"password":"","permissions":{"monitoring":true}})", nullptr},
      {"PUT", "/api/users/op1", R"({"userId":"op2","password":"x"})", nullptr},
      {"PUT", "/api/users/ghost", R"({"password":"x"})", kUserNotFoundText},
      {"POST", "/api/users", R"({"userId":"op3"})", nullptr},
      {"PUT", "/api/users/op3", R"({"userId":"op2"})", kUserExistsText},
      {"DELETE", "/api/users/ADMIN", "", kCannotDeleteAdminText},
      {"DELETE", "/api/users/nobody", "", nullptr},
      {"DELETE", "/api/users/op3", "", nullptr},
      // The only administrator keeps administration.
      {"PUT", "/api/users/admin", R"({"permissions":{"monitoring":true}})", kLastAdminText},
      {"POST", "/api/users", R"({"userId":"boss","password":"b","permissions":{"admin":true}})", nullptr},
      {"PUT", "/api/users/admin", R"({"permissions":{"monitoring":true}})", nullptr},
      {"PUT", "/api/users/boss", R"({"permissions":{"control":true}})", kLastAdminText},
      {"DELETE", "/api/users/boss", "", kLastAdminText},
  };
  for (const auto& c : cases) {
    const auto reply = send(c.method, c.path, c.body);
    if (c.message == nullptr) {
      EXPECT_EQ(reply, nlohmann::json({{"status", "success"}})) << c.method << " " << c.path << " " << c.body;
    } else {
      EXPECT_EQ(reply["status"], "error") << c.path << " " << c.body;
      EXPECT_EQ(reply["message"], c.message) << c.path << " " << c.body;
    }
  }
  EXPECT_EQ(role_of("op1"), std::nullopt);
  EXPECT_EQ(role_of("op2"), R"({"monitoring":true})");
  EXPECT_EQ(role_of("op3"), std::nullopt);
  EXPECT_FALSE(login(web_, "op2", "x").empty());
  EXPECT_FALSE(login(web_, "boss", "b").empty());
  auto hash = db_.query("SELECT password_hash FROM users WHERE username = 'op2'");
  EXPECT_TRUE(std::get<std::string>(hash->front()[0]).starts_with("$argon2id$"));
  users();  // no hash in the listing
}

}  // namespace
}  // namespace tavrix::server::accounts
