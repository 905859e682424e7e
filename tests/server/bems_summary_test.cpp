/*
 * Checks the energy summary that is computed from tag values and monthly history tables, and the
 * targets saved over HTTP. The first two tests write tags and history rows into the fixture's
 * database and call build_bems_summary with a fixed point in time, so the results do not depend on
 * today's date. The last one starts the servers, posts settings and reads them back through the
 * dashboard route. Rows added within a test stay for its later calls, so the order of the steps
 * matters.
 */
#include "server/accounts/bems_summary.h"

#include <gtest/gtest.h>

#include <ctime>

#include "server/accounts_fixture.h"

namespace tavrix::server::accounts {
namespace {

using testing::kAdminPassword;

// Noon of 15 June of `year`, local time.
std::chrono::system_clock::time_point mid_year(int year) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so 5 is June.
  tm.tm_year = year - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  // Lets mktime work out whether daylight saving applies; a fixed 0 could shift the hour.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class BemsSummary : public testing::AccountsTest {
 protected:
  void add_tag(const std::string& id, const std::string& value, const char* category) {
    // ?1 serves as both id and name. A null category becomes SQL NULL, which is a different case
    // from the empty string.
    ASSERT_TRUE(db_.execute("INSERT INTO tags (id, name, type, value, bems_category) VALUES (?1, ?1, 'AI', ?2, ?3)",
                            {id, value, category == nullptr ? database::Value{nullptr} : database::Value{std::string(category)}})
                    .ok());
  }
  void add_history(const std::string& table, const std::string& time, const std::string& id, double value) {
    // The table is created on first use, so a test can name months freely. The key on time and tag
    // makes a second reading of one tag at the same time fail the assertion.
    ASSERT_TRUE(db_.execute("CREATE TABLE IF NOT EXISTS \"" + table +
                            "\" (time TEXT, tag_id TEXT, value REAL, quality INTEGER, PRIMARY KEY (time, tag_id))")
                    .ok());
    ASSERT_TRUE(db_.execute("INSERT INTO \"" + table + "\" (time, tag_id, value) VALUES (?, ?, ?)", {time, id, value}).ok());
  }
  static void expect_near(const nlohmann::json& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i].get<double>(), want[i], 1e-9) << i;
  }
};

TEST_F(BemsSummary, FiguresComeFromCategorisedTagsAndTheProfilesWithoutHistory) {
  const auto empty = build_bems_summary(db_, mid_year(2025));
  EXPECT_EQ(empty["totalPower"], "0.0");
  EXPECT_EQ(empty["toeValue"], "0.00");
  EXPECT_EQ(empty["electricityCost"], 0);
  EXPECT_EQ(empty["categoryData"], nlohmann::json::parse(
      R"({"cooling_heating":0.0,"heating_device":0.0,"lighting":0.0,"motive_power":0.0,"other":0.0})"));
  expect_near(empty["chartData"]["currentYear"], std::vector<double>(12, 0.0));

  add_tag("L1", "12.5", "lighting");
  add_tag("L2", "7.5", "lighting");
  add_tag("N", "100", "none");
  add_tag("E", "100", "");
  add_tag("U", "100", nullptr);
  add_tag("P", "abc", "pumps");
  add_tag("I", "inf", "other");  // not finite: counts as 0
  const auto s = build_bems_summary(db_, mid_year(2025));
  // 12.5 + 7.5 = 20. The tags with "none", an empty or a NULL category add nothing, though each
  // holds 100, and "abc" counts as 0 while its category "pumps" is still listed. The other figures
  // scale with this total: 23.0 is 1.15 times 20, 16.0 is 0.8 times 20 and the cost of 2400 is 120
  // times 20.
  EXPECT_EQ(s["totalPower"], "20.0");
  EXPECT_EQ(s["predictedPower"], "23.0");
  EXPECT_EQ(s["peakPower"], "16.0");
  EXPECT_EQ(s["toeValue"], "4.60");
  EXPECT_EQ(s["co2Emission"], "9.33");
  EXPECT_EQ(s["electricityCost"], 2400);
  EXPECT_EQ(s["targetPower"], 0.0);
  EXPECT_EQ(s["categoryData"]["lighting"], 20.0);
  EXPECT_EQ(s["categoryData"]["pumps"], 0.0);
  EXPECT_EQ(s["categoryData"]["other"], 0.0);
  // Without history the chart is a fixed profile times the total: 0.1 * 20 = 2 for January up to
  // 1.0 * 20 = 20 for August, then zeros.
  expect_near(s["chartData"]["currentYear"], {2, 4, 8, 6, 12, 16, 18, 20, 0, 0, 0, 0});
  expect_near(s["chartData"]["prevYear"], {2.4, 5, 7, 8, 10, 14, 17, 19, 16, 14, 10, 8});
}

TEST_F(BemsSummary, HistoryOfThisYearAndTheLastFillsTheChart) {
  add_tag("L1", "1", "lighting");
  add_tag("P", "abc", "pumps");
  add_history("tag_history_2025_03", "2025-03-10 08:00:00", "L1", 5);
  add_history("tag_history_2025_03", "2025-03-11T08:00:00Z", "P", 7);  // a text value still has history
  add_history("tag_history_2025_03", "2025-03-12 08:00:00.5", "L1", 100);  // fractions do not read
  add_history("tag_history_2025_03", "2025-03-13 08:00:00", "other", 100);
  add_history("tag_history_2024_12", "2024-12-01 00:00:00", "L1", 3);
  add_history("tag_history_2023_01", "2023-01-01 00:00:00", "L1", 50);
  add_history("readings", "2025-01-01 00:00:00", "L1", 1);  // not a history table
  const auto s = build_bems_summary(db_, mid_year(2025));
  // March is 5 + 7 = 12. The reading with fractional seconds and the one whose id is no tag are
  // left out. As soon as history exists, months without rows are 0 and are not filled from the
  // profile.
  expect_near(s["chartData"]["currentYear"], {0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  expect_near(s["chartData"]["prevYear"], {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});

  // Only rows of two years ago: the profiles.
  const auto later = build_bems_summary(db_, mid_year(2027));
  // The total is now 1, from L1 alone, so the profile factors appear unscaled.
  expect_near(later["chartData"]["currentYear"], {0.1, 0.2, 0.4, 0.3, 0.6, 0.8, 0.9, 1.0, 0, 0, 0, 0});
}

TEST_F(BemsSummary, SettingsStoreFiniteTargetsOnly) {
  start_servers();
  struct Case {
    const char* body;
    const char* status;
    double power;
    double cost;
  };
  // The cases run in order on the same stored settings: a missing or null field keeps the earlier
  // value, so 1500 from the first case must still be there in the third.
  const Case cases[] = {
      {R"({"target_power":1500})", "success", 1500, 0},
      {R"({})", "success", 1500, 0},
      {R"({"target_power":null,"target_cost":0.5})", "success", 1500, 0.5},
  };
  for (const auto& c : cases) {
    const auto reply = call(loopback_, "POST", "/api/bems/settings", c.body);
    EXPECT_EQ(reply.json()["status"], c.status) << c.body << " " << reply.body;
    const auto data = call(loopback_, "GET", "/api/bems/dashboard").json()["data"];
    EXPECT_EQ(data["targetPower"], c.power) << c.body;
    EXPECT_EQ(data["targetCost"], c.cost) << c.body;
  }
  // Too large for a double: refused one way or the other, and nothing stored.
  const auto huge = call(loopback_, "POST", "/api/bems/settings", R"({"target_power":1e400})");
  EXPECT_TRUE(huge.status != 200 || huge.json()["status"] == "error") << huge.body;
  auto stored = db_.query("SELECT value FROM configs WHERE key = 'bems_target_power'");
  // Stored as text, and still the value from the first case above.
  EXPECT_EQ(std::get<std::string>(stored->front()[0]), "1500");
  EXPECT_EQ(call(loopback_, "POST", "/api/bems/settings", R"({"target_power":"x"})").status, 422);
}

}  // namespace
}  // namespace tavrix::server::accounts
