/*
 * Exercises the two system-password routes over the loopback API and checks both their replies and
 * the value they leave in the configs table. SetUp starts the servers for each test, the helpers
 * post raw JSON bodies, and the stored row is then read straight from the database. Steps inside a
 * test build on each other, since each one meets the password and the failure count left by those
 * before it.
 */
#include "server/accounts/system_password.h"

#include <gtest/gtest.h>

#include "server/accounts_fixture.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;

class SystemPassword : public testing::AccountsTest {
 protected:
  void SetUp() override { start_servers(); }
  nlohmann::json verify(const std::string& body) {
    return call(loopback_, "POST", "/api/auth/verify-system-password", body).json();
  }
  nlohmann::json change(const std::string& body) {
    return call(loopback_, "PUT", "/api/auth/system-password", body).json();
  }
  // nullopt covers a failed query as well as a missing row, so callers assert on it before looking
  // at the text.
  std::optional<std::string> stored() {
    auto rows = db_.query("SELECT value FROM configs WHERE key = 'system_password'");
    if (!rows || rows->empty()) return std::nullopt;
    return std::get<std::string>(rows->front()[0]);
  }
};

TEST_F(SystemPassword, VerifiesAndChangesAgainstTheInstallationDefault) {
  struct Step {
    const char* route;  // "verify" or "change"
    const char* body;
    nlohmann::json want;
  };
  // The order carries the meaning. 4821 is valid before anything was set, and the refused change
  // leaves it so; the accepted change makes 4821 false and n1 true. A numeric password or a body
  // that is no object counts as a mismatch, not as an error. The change without newPassword
  // succeeds and leaves the empty password, which the last step verifies.
  const Step steps[] = {
      {"verify", R"({"password":"4821"})", {{"status", "success"}, {"valid", true}}},
      {"verify", R"({"password":"0000"})", {{"status", "success"}, {"valid", false}}},
      {"verify", R"({"password":4821})", {{"status", "success"}, {"valid", false}}},
      {"verify", "[1]", {{"status", "success"}, {"valid", false}}},
      {"change", R"({"oldPassword":"0000","newPassword":"n1"})",
       {{"status", "error"}, {"message", kSystemPasswordMismatchText}}},
      {"change", R"({"oldPassword":"4821","newPassword":"n1"})", {{"status", "success"}}},
      {"verify", R"({"password":"4821"})", {{"status", "success"}, {"valid", false}}},
      {"verify", R"({"password":"n1"})", {{"status", "success"}, {"valid", true}}},
      {"change", R"({"oldPassword":"n1"})", {{"status", "success"}}},
      {"verify", R"({"password":""})", {{"status", "success"}, {"valid", true}}},
  };
  for (const auto& s : steps) {
    const auto got = std::string(s.route) == "verify" ? verify(s.body) : change(s.body);
    EXPECT_EQ(got, s.want) << s.route << " " << s.body;
  }
  ASSERT_TRUE(stored());
  EXPECT_TRUE(stored()->starts_with("$argon2id$"));
  // The same body verified a moment ago; the text/plain label alone makes it a 415.
  EXPECT_EQ(call(loopback_, "POST", "/api/auth/verify-system-password", R"({"password":""})", {{"Content-Type", "text/plain"}}).status, 415);
}

TEST_F(SystemPassword, ALegacyValueIsRehashedAndFailuresAreThrottled) {
  // Plain text written past the routes. The first matching verify replaces it by a hash, and the
  // second shows that the password still matches in that form.
  ASSERT_TRUE(db_.execute("INSERT INTO configs (key, value) VALUES ('system_password', '1111')").ok());
  EXPECT_EQ(verify(R"({"password":"1111"})")["valid"], true);
  EXPECT_TRUE(stored()->starts_with("$argon2id$"));
  EXPECT_EQ(verify(R"({"password":"1111"})")["valid"], true);
  // Ten failures in a row are still answered as plain mismatches. The attempt after them gets the
  // lock text although its password is right, so the lock outranks a match.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(verify(R"({"password":"9999"})")["valid"], false);
  const auto locked = verify(R"({"password":"1111"})");
  EXPECT_EQ(locked["status"], "error");
  EXPECT_EQ(locked["message"], kSystemPasswordLockedText);
}

}  // namespace
}  // namespace tavrix::server::accounts
