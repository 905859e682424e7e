/*
 * Fills a tags table with old or odd rows, calls run_startup_db_fixups on it together with a
 * TagCache, and checks the columns, the cache and the log lines afterwards. The run fills empty
 * comm_port columns from the tag id, reduces old addresses to their number, sets stale two-state
 * values to 0 and then loads numeric values into the cache. The reset must come before the load,
 * or the cache would start with the stale values. A repair that changes rows logs how many, and
 * one that finds nothing stays silent.
 */
#include "core/logging.h"
#include "database/startup_fixups.h"
#include "database_fixture.h"

namespace tavrix::database::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

// The id is split at underscores, and the first piece made of "com" in any letter case plus digits
// wins, in the spelling it has. AI_COM_40001 has no digits after COM, COM3A ends in a letter, and
// AI-COM3-1 is a single piece, so none of them match. The empty piece in X__COM9 does no harm.
TEST(CommPortOfTagId, FindsTheFirstComPiece) {
  struct Case {
    const char* id;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"AI_COM3_40001", "COM3"}, {"ao_com12_7", "com12"},    {"COM1_COM2_5", "COM1"},
      {"AI_COM_40001", std::nullopt}, {"AI_COM3A_1", std::nullopt}, {"AI-COM3-1", std::nullopt},
      {"CoM7", "CoM7"},          {"", std::nullopt},         {"X__COM9", "COM9"},
  };
  for (const Case& c : cases) EXPECT_EQ(comm_port_of_tag_id(c.id), c.want) << c.id;
}

// GoogleTest builds a new fixture for each test, so the cache starts empty and SetUp opens the
// pool anew.
class StartupFixupsTest : public DatabaseTest {
 protected:
  void SetUp() override { pool_ = open_ok(); }

  // comm_port defaults to a filled value so that tests about other columns do not set off the port
  // repair and its log line. A nullopt argument is stored as SQL NULL, which is not the same as
  // the empty text.
  void add_tag(const std::string& id, const std::string& type, std::optional<std::string> address,
               std::optional<std::string> value, std::optional<std::string> comm_port = std::string("P")) {
    auto as_value = [](const std::optional<std::string>& s) -> Value { return s ? Value(*s) : Value(nullptr); };
    auto done = pool_.execute("INSERT INTO tags (id, name, type, address, value, comm_port) VALUES (?, ?, ?, ?, ?, ?)",
                              {id, id, type, as_value(address), as_value(value), as_value(comm_port)});
    ASSERT_TRUE(done.ok()) << done.error();
  }
  // A column name cannot be a bound parameter, so it is joined into the statement; the id is
  // bound.
  std::optional<std::string> column(const std::string& id, const std::string& name) {
    return text_of(pool_, "SELECT " + name + " FROM tags WHERE id = ?", {id});
  }

  Pool pool_;
  core::TagCache cache_;
};

// NULL and the empty text both count as empty, which makes two repaired rows. AI_COM3_40002 keeps
// COM1 although its id says COM3: a port already set is not overwritten.
TEST_F(StartupFixupsTest, FillsEmptyCommPortsFromTheTagId) {
  add_tag("AI_COM3_40001", "AI", "1", "0", std::nullopt);
  add_tag("AI_COM3_40002", "AI", "1", "0", "COM1");
  add_tag("ao_com12_7", "AO", "1", "0", "");
  add_tag("AI_COM_40001", "AI", "1", "0", std::nullopt);
  core::LogCapture log;
  run_startup_db_fixups(pool_, cache_);
  EXPECT_EQ(column("AI_COM3_40001", "comm_port"), "COM3");
  EXPECT_EQ(column("AI_COM3_40002", "comm_port"), "COM1");
  EXPECT_EQ(column("ao_com12_7", "comm_port"), "com12");
  EXPECT_EQ(column("AI_COM_40001", "comm_port"), std::nullopt);
  EXPECT_TRUE(log.contains("[DB Migration] comm_port auto-filled for 2 tag(s) from tag ID pattern.\n"));
}

// The five repaired rows are t1, t2, t5, t7 and t8. The part after the prefix must read as a
// 32-bit signed integer, so 2147483647 passes and 2147483648 does not. It is stored as it was
// written, not as the parsed number, which is why "0042" and "+5" survive.
TEST_F(StartupFixupsTest, RewritesOldTagAddressesToTheirNumber) {
  struct Case {
    const char* id;
    const char* address;
    const char* want;
  };
  const Case cases[] = {
      {"t1", "AO:tag_40001", "40001"},
      {"t2", "AI:TAG_0042", "0042"},  // LIKE ignores case; leading zeros stay
      {"t3", "AI:tag_abc", "AI:tag_abc"},
      {"t4", "X:virtual:tag_7", "X:virtual:tag_7"},
      {"t5", "AI:tagX_15", "15"},  // "_" in the pattern matches any one character
      {"t6", "AO:tag_2147483648", "AO:tag_2147483648"},
      {"t7", "AO:tag_2147483647", "2147483647"},
      {"t8", "AO:tag_+5", "+5"},
      {"t9", "AO:tag", "AO:tag"},
  };
  for (const Case& c : cases) add_tag(c.id, "AO", c.address, "0");
  core::LogCapture log;
  run_startup_db_fixups(pool_, cache_);
  for (const Case& c : cases) EXPECT_EQ(column(c.id, "address"), c.want) << c.address;
  EXPECT_TRUE(log.contains("[DB Migration] Fixed 5 tag address(es) from 'TYPE:tag_xxx' format to numeric.\n"));

  core::LogCapture again;
  run_startup_db_fixups(pool_, cache_);
  EXPECT_EQ(again.count("[DB Migration]"), 0u);  // nothing left to repair
}

// The two reset rows are bo1 and bi_neg: type exactly BO or BI, and a value that is a number other
// than 0. A word such as ON, a NULL and a lowercase type are left alone, and a value that is
// already 0 is not counted.
TEST_F(StartupFixupsTest, ResetsStaleTwoStateValues) {
  struct Case {
    const char* id;
    const char* type;
    std::optional<std::string> value;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"bo1", "BO", "1", "0"},       {"bi_on", "BI", "ON", "ON"}, {"bi0", "BI", "0", "0"},
      {"lower", "bo", "1", "1"},     {"ao", "AO", "1", "1"},      {"bi_null", "BI", std::nullopt, std::nullopt},
      {"bi_neg", "BI", "-2.5", "0"},
  };
  for (const Case& c : cases) add_tag(c.id, c.type, "1", c.value);
  core::LogCapture log;
  run_startup_db_fixups(pool_, cache_);
  for (const Case& c : cases) EXPECT_EQ(column(c.id, "value"), c.want) << c.id;
  EXPECT_TRUE(log.contains("[DB Migration] Reset 2 stale BO/BI tag value(s) to 0 (will be refreshed by polling).\n"));
}

TEST_F(StartupFixupsTest, WarmsTagCacheWithNumericValuesOnly) {
  add_tag("num", "AI", "1", "12.5");
  add_tag("blank", "AI", "1", " 12");
  add_tag("empty", "AI", "1", "");
  add_tag("null", "AI", "1", std::nullopt);
  add_tag("word", "AI", "1", "abc");
  add_tag("inf", "AI", "1", "-Infinity");
  add_tag("bo", "BO", "1", "1");
  // These entries are there before the run, to show that the load adds to the cache and does not
  // clear it. "num" is overwritten with 12.5, "word" keeps 7.0 because its row has no number, and
  // "elsewhere" has no row at all.
  cache_.insert("word", 7.0);
  cache_.insert("num", 1.0);
  cache_.insert("elsewhere", 3.0);
  core::LogCapture log;
  run_startup_db_fixups(pool_, cache_);
  EXPECT_EQ(cache_.get("num"), 12.5);
  EXPECT_EQ(cache_.get("blank"), std::nullopt);
  EXPECT_EQ(cache_.get("empty"), std::nullopt);
  EXPECT_EQ(cache_.get("null"), std::nullopt);
  EXPECT_EQ(cache_.get("word"), 7.0);
  EXPECT_EQ(cache_.get("inf"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(cache_.get("bo"), 0.0);  // reset before the warm-up
  EXPECT_EQ(cache_.get("elsewhere"), 3.0);
}

// The cache is still loaded when there is nothing to repair, without a log line under this prefix.
TEST_F(StartupFixupsTest, NothingToRepairPrintsNothing) {
  add_tag("AI_COM3_1", "AI", "40001", "5", "COM3");
  core::LogCapture log;
  run_startup_db_fixups(pool_, cache_);
  EXPECT_EQ(log.count("[DB Migration]"), 0u);
  EXPECT_EQ(cache_.get("AI_COM3_1"), 5.0);
}

// A failed read is logged and the run goes on to the next step, so both messages appear in one
// run. The two-state reset leaves no line, and the cache stays empty.
TEST_F(StartupFixupsTest, FailedReadsAreReportedAndTheResetIsSkipped) {
  ASSERT_TRUE(pool_.execute("DROP TABLE tags").ok());
  core::LogCapture log;
  run_startup_db_fixups(pool_, cache_);
  EXPECT_TRUE(log.contains("[DB Migration] Failed to query tags: no such table: tags\n"));
  EXPECT_TRUE(log.contains("[DB Migration] Failed to query tag addresses: no such table: tags\n"));
  EXPECT_FALSE(log.contains("BO/BI"));
  EXPECT_EQ(cache_.size(), 0u);
}

}  // namespace
}  // namespace tavrix::database::testing
