/*
 * Checks reading and deleting tag history, which is spread over one table per month plus tables
 * with other names. A read picks the tables that can hold the requested times, joins their rows
 * and pivots them into one JSON object per time with a member per tag. Time bounds are rewritten
 * to the stored text form so that plain text comparison works. SetUp spreads seven rows over three
 * tables, and the expected results below are counted from those.
 */
#include "tags/tag_history.h"

#include "tags/tags_fixture.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using nlohmann::json;

class TagHistory : public TagsTest {
 protected:
  // The legacy table's name has no year and month, so its time range can't be told from the name.
  // T2's 'abc' stays text in the REAL column, as SQLite allows, and tests how a non-numeric value
  // is read.
  void SetUp() override {
    TagsTest::SetUp();
    for (const char* table : {"tag_history_2024_04", "tag_history_2024_05", "tag_history_legacy"}) {
      exec(std::string("CREATE TABLE ") + table +
           " (time TEXT, tag_id TEXT, value REAL, quality INTEGER, PRIMARY KEY (time, tag_id))");
    }
    exec("INSERT INTO tag_history_legacy VALUES ('2024-03-31 23:59:00', 'T1', 1, 192)");
    exec("INSERT INTO tag_history_2024_04 VALUES ('2024-04-30 10:00:00', 'T1', 2, 192), "
         "('2024-04-30 10:00:00', 'T2', 3, 192)");
    exec("INSERT INTO tag_history_2024_05 VALUES ('2024-05-01 00:00:00', 'T1', 4, 192), "
         "('2024-05-01 00:00:00', 'T2', 'abc', 192), ('2024-05-02 00:00:00', 'T1', 5, 192), "
         "('2024-05-03 00:00:00', 'T3', 6, 192)");
  }
  // Expects status 200 even for failures, which are reported inside the JSON; queries refused with
  // 400 call request() directly.
  json history(const std::string& query) {
    auto reply = request("GET", cat("/api/tag-history?", query));
    EXPECT_EQ(reply.status, 200) << query;
    return reply.json();
  }
  static json data(const char* text) { return json{{"status", "success"}, {"data", json::parse(text)}}; }
};

TEST_F(TagHistory, PivotsAllTablesIntoOneRowPerTime) {
  // A tag with no row at a time is left out of that object instead of being null, and 'abc' reads
  // as 0.0. T3's time is absent because T3 was not asked for.
  EXPECT_EQ(history("tag_ids=T1,T2"), data(R"([
      {"time":"2024-03-31 23:59:00","T1":1.0},
      {"time":"2024-04-30 10:00:00","T1":2.0,"T2":3.0},
      {"time":"2024-05-01 00:00:00","T1":4.0,"T2":0.0},
      {"time":"2024-05-02 00:00:00","T1":5.0}])"));
}

TEST_F(TagHistory, IdsAreTrimmedTimesBoundedAndTheLimitCountsRowsPerId) {
  struct Case {
    const char* query;
    const char* want;
  };
  // The limit is multiplied by the number of ids and applied to raw rows in time order, not per
  // tag. With T1,T3 and limit=1, two rows are allowed and both go to T1. Both time bounds are
  // inclusive. For the huge limit, 9223372036854775808 x 2 is exactly 2^64, which would wrap to 0
  // in 64 bits.
  const Case cases[] = {
      {"tag_ids=T3,%20T2,,T9", R"([{"time":"2024-04-30 10:00:00","T2":3.0},{"time":"2024-05-01 00:00:00","T2":0.0},
                                   {"time":"2024-05-03 00:00:00","T3":6.0}])"},
      {"tag_ids=T1&limit=2", R"([{"time":"2024-03-31 23:59:00","T1":1.0},{"time":"2024-04-30 10:00:00","T1":2.0}])"},
      {"tag_ids=T1,T3&limit=1", R"([{"time":"2024-03-31 23:59:00","T1":1.0},{"time":"2024-04-30 10:00:00","T1":2.0}])"},
      {"tag_ids=T1&limit=%2B1", R"([{"time":"2024-03-31 23:59:00","T1":1.0}])"},
      {"tag_ids=T1&start=2024-05-01T00:00:00Z", R"([{"time":"2024-05-01 00:00:00","T1":4.0},
                                                    {"time":"2024-05-02 00:00:00","T1":5.0}])"},
      {"tag_ids=T1&end=2024-04-30T10:00:00Z", R"([{"time":"2024-03-31 23:59:00","T1":1.0},
                                                  {"time":"2024-04-30 10:00:00","T1":2.0}])"},
      {"tag_ids=T1&start=2024-04-01&end=2024-05-01%2000:00:00",
       R"([{"time":"2024-04-30 10:00:00","T1":2.0},{"time":"2024-05-01 00:00:00","T1":4.0}])"},
      // limit x ids saturates instead of wrapping to 0.
      {"tag_ids=T1,T2&limit=9223372036854775808&start=2024-05-02", R"([{"time":"2024-05-02 00:00:00","T1":5.0}])"},
      {"tag_ids=,", "[]"},
      {"tag_ids=T9", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(history(c.query), data(c.want)) << c.query;

  // Without a limit: 500 raw rows per requested id, counted over all ids together.
  exec("DELETE FROM tag_history_legacy");
  // Makes 1601 rows with distinct times, more than the 1500 that the second query may return, so
  // the limit and not the data decides both sizes.
  exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1600) "
       "INSERT INTO tag_history_legacy SELECT printf('2023-01-01 00:%05d', i), 'L1', i, 192 FROM n");
  EXPECT_EQ(history("tag_ids=L1")["data"].size(), 500u);
  // Blank entries are dropped, so three ids count and 3 x 500 rows are allowed. L2 and L3 have no
  // rows, and L1 takes the whole allowance.
  EXPECT_EQ(history("tag_ids=L1,%20L2,,L3")["data"].size(), 1500u);
}

TEST_F(TagHistory, MonthTablesOutsideTheRangeAreSkippedButLegacyIsAlwaysRead) {
  // Misfiled rows show which tables were read.
  exec("INSERT INTO tag_history_2024_04 VALUES ('2024-06-01 00:00:00', 'T1', 40, 192)");
  exec("INSERT INTO tag_history_legacy VALUES ('2024-06-02 00:00:00', 'T1', 50, 192)");
  // The April table is skipped because its month ends before the start, so its misfiled June row
  // does not show up, while the legacy one does.
  EXPECT_EQ(history("tag_ids=T1&start=2024-05-15"), data(R"([{"time":"2024-06-02 00:00:00","T1":50.0}])"));
  EXPECT_EQ(history("tag_ids=T1&start=2024-05-31%2023:00:00")["data"].size(), 1u);
  // April has two rows for T1 from that day on, May two and legacy one, which makes five.
  EXPECT_EQ(history("tag_ids=T1&start=2024-04-30")["data"].size(), 5u) << "the April table is read again";

  EXPECT_TRUE(month_table_outside("tag_history_2024_04", std::string("2024-05-01"), std::nullopt));
  EXPECT_FALSE(month_table_outside("tag_history_2024_04", std::string("2024-04-30 23:59:59"), std::nullopt));
  EXPECT_TRUE(month_table_outside("tag_history_2024_05", std::nullopt, std::string("2024-04-30 23:59:59")));
  // The bound "2024-05" sorts before any full time in May, so no row there could match and the
  // table can be skipped.
  EXPECT_TRUE(month_table_outside("tag_history_2024_05", std::nullopt, std::string("2024-05")));
  EXPECT_FALSE(month_table_outside("tag_history_2024_05", std::nullopt, std::string("2024-05-01")));
  // Names that don't end in a numeric year and month are never ruled out, whatever the bounds;
  // skipping them could lose rows.
  EXPECT_FALSE(month_table_outside("tag_history_legacy", std::string("2999"), std::string("2999")));
  EXPECT_FALSE(month_table_outside("tag_history_20x4_05", std::string("2999"), std::nullopt));
}

TEST_F(TagHistory, RequiredIdsAndRefusedQueries) {
  EXPECT_EQ(history("tag_ids="), json::parse(R"({"status":"error","message":"tag_ids parameter is required"})"));
  // A missing tag_ids is a malformed query and gets 400, while an empty one is answered with
  // status 200 and an error text. A negative or empty limit is refused as well.
  for (const char* bad : {"/api/tag-history", "/api/tag-history?limit=5", "/api/tag-history?tag_ids=T1&limit=-5",
                          "/api/tag-history?tag_ids=T1&limit="})
    EXPECT_EQ(request("GET", bad).status, 400) << bad;
}

TEST_F(TagHistory, NoTablesQuotedNamesAndFailures) {
  // Table names come from the file: a quote in one must not break or change the statement.
  exec(R"(CREATE TABLE "tag_history_a""b" (time TEXT, tag_id TEXT, value REAL, quality INTEGER))");
  exec(R"(INSERT INTO "tag_history_a""b" VALUES ('2024-01-01 00:00:00', 'T3', 7, 192))");
  // One row from the table with the quote in its name and one from May.
  EXPECT_EQ(history("tag_ids=T3")["data"].size(), 2u);
  // The pieces run as the energy summary joins them, over that table and a monthly one.
  for (auto pieces_of : {&tag_history_select, &one_tag_history_select}) {
    std::string sql = "SELECT time, value FROM (";
    const auto pieces = pieces_of({"tag_history_2024_05", "tag_history_a\"b"});
    for (std::size_t i = 0; i < pieces.size(); ++i) sql += cat(i == 0 ? "" : " UNION ALL ", pieces[i]);
    sql += ") WHERE tag_id IN (?) ORDER BY time";
    auto rows = pool_.query(sql, {std::string("T3")});
    ASSERT_TRUE(rows.ok()) << sql << ": " << rows.error();
    EXPECT_EQ(*rows, (std::vector<database::Row>{{std::string("2024-01-01 00:00:00"), 7.0},
                                                 {std::string("2024-05-03 00:00:00"), 6.0}}));
  }

  // One table that lacks the expected columns fails the whole read; the rows from the other tables
  // are not returned as a partial answer.
  exec("CREATE TABLE tag_history_broken (other TEXT)");
  EXPECT_EQ(history("tag_ids=T1"), json::parse(R"({"status":"error","message":"Failed to read tag history"})"));

  for (const char* table : {"tag_history_2024_04", "tag_history_2024_05", "tag_history_legacy",
                            "\"tag_history_a\"\"b\"", "tag_history_broken"})
    exec(std::string("DROP TABLE ") + table);
  // With no history tables left, the answer is an empty list and not an error.
  EXPECT_EQ(history("tag_ids=T1"), data("[]"));
}

TEST_F(TagHistory, DeleteByIdsOrAll) {
  // Totals the three tables from SetUp, so a delete that missed one of them would show.
  auto rows = [&] {
    return count("SELECT (SELECT COUNT(*) FROM tag_history_2024_04) + (SELECT COUNT(*) FROM tag_history_2024_05) + "
                 "(SELECT COUNT(*) FROM tag_history_legacy)");
  };
  const json success = json::parse(R"({"status":"success"})");
  // An empty tag_ids deletes nothing, whereas leaving the parameter out, as further down, empties
  // every history table. Confusing the two would wipe the history.
  EXPECT_EQ(request("DELETE", "/api/tag-history?tag_ids=").json(), success);
  EXPECT_EQ(rows(), 7);
  EXPECT_EQ(request("DELETE", "/api/tag-history?tag_ids=T1,%20T3").json(), success);
  // T1 had four rows and T3 one; the two that remain belong to T2.
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(request("DELETE", "/api/tag-history").json(), success);
  EXPECT_EQ(rows(), 0);

  // The name pattern's underscores are literal: this table is neither read nor emptied.
  exec("CREATE TABLE tag_historyless (v INTEGER)");
  exec("INSERT INTO tag_historyless VALUES (1)");
  EXPECT_EQ(history("tag_ids=T1"), data("[]"));
  EXPECT_EQ(request("DELETE", "/api/tag-history").json(), success);
  EXPECT_EQ(count("SELECT COUNT(*) FROM tag_historyless"), 1);

  exec("CREATE VIEW tag_history_view AS SELECT 1");  // not a table: never touched
  exec("CREATE TABLE tag_history_ro (time TEXT, tag_id TEXT, value REAL, quality INTEGER)");
  // The trigger aborts each delete on this table, which forces a failure that the route has to
  // report.
  exec("CREATE TRIGGER keep_ro BEFORE DELETE ON tag_history_ro BEGIN SELECT RAISE(ABORT, 'kept'); END");
  exec("INSERT INTO tag_history_ro VALUES ('2024-01-01 00:00:00', 'T1', 1, 192)");
  EXPECT_EQ(request("DELETE", "/api/tag-history").json(),
            json::parse(R"({"status":"error","message":"Failed to delete tag history"})"));
}

TEST(TagHistoryText, SplitAndTimeBounds) {
  EXPECT_EQ(split_tag_ids(" T1, T2 ,,T3,\t"), (std::vector<std::string>{"T1", "T2", "T3"}));
  EXPECT_EQ(split_tag_ids(",, "), std::vector<std::string>{});
  // Trimming covers Unicode spaces as well: U+3000 before the id and U+00A0 after it.
  EXPECT_EQ(split_tag_ids("\u3000A\u00a0"), std::vector<std::string>{"A"});
  EXPECT_EQ(history_time_bound("2024-05-01T00:00:00Z"), "2024-05-01 00:00:00");
  // The conversion works on single characters and does not parse a date: each T becomes a space
  // and each Z is dropped, so "ZTZ" leaves one space.
  EXPECT_EQ(history_time_bound("ZTZ"), " ");
}

}  // namespace
}  // namespace tavrix::tags::testing
