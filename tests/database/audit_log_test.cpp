/*
 * Checks the audit log against a real database: rows go in through append_audit_row or plain SQL
 * and come back through read_audit_rows, filtered by action and sorted newest first. Plain SQL
 * supplies the odd rows, with NULL columns or unusable details, that the reader has to tolerate.
 */
#include "database/audit_log.h"

#include <gtest/gtest.h>

#include "database_fixture.h"

namespace tavrix::database {
namespace {

class AuditLogTest : public testing::DatabaseTest {};

TEST_F(AuditLogTest, AppendedRowsReadBackNewestFirstByAction) {
  Pool pool = open_ok();
  ASSERT_TRUE(pool.valid());
  const AuditRow rows[] = {
      {"op1", kAuditLogin, std::nullopt, {{"mode", "monitor"}, {"isDesktop", true}}, "2026-01-01 08:00:00"},
      {"op1", kAuditControl, "T1", {{"tag_id", "T1"}, {"prev_value", 1}, {"new_value", "2"}}, "2026-01-01 09:00:00"},
      {"op2", kAuditLogout, std::nullopt, nlohmann::json::object(), "2026-01-01 10:00:00"},
      {"op3", "OTHER", std::nullopt, nlohmann::json::object(), "2026-01-01 11:00:00"},
  };
  for (const auto& row : rows) ASSERT_TRUE(append_audit_row(pool, row).ok());

  // Two of the four rows match. The logout of 10:00 comes before the login of 08:00, although it
  // was appended later.
  auto access = read_audit_rows(pool, {kAuditLogin, kAuditLogout}, 500);
  ASSERT_TRUE(access.ok());
  ASSERT_EQ(access->size(), 2u);
  EXPECT_EQ((*access)[0].action, kAuditLogout);
  EXPECT_EQ((*access)[1].user_id, "op1");
  EXPECT_EQ((*access)[1].details.at("mode"), "monitor");

  auto control = read_audit_rows(pool, {kAuditControl}, 500);
  ASSERT_TRUE(control.ok());
  ASSERT_EQ(control->size(), 1u);
  EXPECT_EQ((*control)[0].details.at("new_value"), "2");
  // The target is checked in the table itself, as its own column beside the tag_id held in the
  // details.
  EXPECT_EQ(text_of(pool, "SELECT target FROM audit_log WHERE action = 'CONTROL'"), "T1");
}

TEST_F(AuditLogTest, RowWithoutTimestampTakesTheCurrentTimeAndBadDetailsReadAsEmpty) {
  Pool pool = open_ok();
  ASSERT_TRUE(pool.valid());
  ASSERT_TRUE(append_audit_row(pool, {"admin", kAuditLogin, std::nullopt, {{"clientId", "c1"}}, std::nullopt}).ok());
  // One text does not parse, and the other parses to an array. Both must come back as an empty
  // object, so that callers can look up keys in details without checking its type first.
  ASSERT_TRUE(pool.execute("INSERT INTO audit_log (timestamp, user_id, action, details) VALUES "
                           "(NULL, NULL, 'LOGIN', 'not json'), ('2000-01-01 00:00:00', 'x', 'LOGIN', '[1]')")
                  .ok());
  auto rows = read_audit_rows(pool, {kAuditLogin}, 500);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 3u);
  // The row stamped with the current time sorts ahead of the one from 2000, and the row with a
  // NULL timestamp comes last. Its NULL user reads as an empty text.
  EXPECT_EQ((*rows)[0].user_id, "admin");
  EXPECT_EQ((*rows)[0].timestamp.size(), 19u);  // "YYYY-MM-DD HH:MM:SS"
  EXPECT_EQ((*rows)[0].details.at("clientId"), "c1");
  for (const auto& row : *rows) EXPECT_TRUE(row.details.is_object());
  EXPECT_EQ((*rows)[2].details, nlohmann::json::object());  // NULL timestamp sorts last
  EXPECT_EQ((*rows)[2].user_id, "");
}

}  // namespace
}  // namespace tavrix::database
