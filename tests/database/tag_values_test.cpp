/*
 * Stores batches of tag values with store_tag_numbers and store_tag_texts, then reads the tags
 * table back. StoreRules sets how a number becomes text, what one failed row does to the batch,
 * which cache follows, and which TagRowids remembers where the rows are. Remembered rowids carry
 * over from batch to batch, so the tests move rows behind the writer's back, change database files
 * and watch the generation counter, to show that a value still lands on its own id. The last test
 * reads numbers back with a parsing rule given by the caller.
 */
#include "database/tag_values.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <map>

#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "database_fixture.h"

namespace tavrix::database {
namespace {

using Values = std::map<std::string, std::string>;

class TagValuesTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    pool_ = open_ok();
    conn_ = std::move(pool_.acquire().value());
  }

  // Rows as a writer outside this process makes them: no connection of ours sees them come.
  void foreign(const std::string& sql) { foreign_at(path_, sql); }
  // This uses the SQLite library directly and not Connection, so the row generation does not move.
  // A missing file is created, sqlite3_exec runs several statements in one text, and the busy
  // timeout waits up to five seconds for a lock. sqlite3_free accepts a null message.
  static void foreign_at(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }
  void add_tags(Connection& conn, const std::vector<std::string>& ids) {
    for (const auto& id : ids)
      ASSERT_TRUE(conn.execute("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AI', 'old')", {id, id}));
  }
  // The map sorts by id, so row order does not affect the comparisons. SQL NULL is shown as the
  // text NULL.
  static Values values(Connection& conn) {
    Values out;
    auto rows = conn.query("SELECT id, value FROM tags");
    EXPECT_TRUE(rows.ok());
    for (const auto& row : rows.value())
      out[std::get<std::string>(row[0])] = std::holds_alternative<std::string>(row[1]) ? std::get<std::string>(row[1]) : "NULL";
    return out;
  }

  Pool pool_;
  // Declared after pool_, so it is destroyed first and the connection goes back while the pool
  // still exists.
  PooledConnection conn_;
};

TEST_F(TagValuesTest, NumbersTakeTheirTextFormAndTheCacheFollows) {
  add_tags(*conn_, {"A", "B"});
  struct Case {
    NumberText form;
    double value;
    const char* stored;
  };
  // The two forms differ for whole numbers: 21 becomes "21.0" in one and "21" in the other.
  const Case cases[] = {
      {NumberText::kSqliteReal, 21, "21.0"},
      {NumberText::kSqliteReal, 123.456001281738, "123.456001281738"},
      {NumberText::kShortest, 21, "21"},
      {NumberText::kShortest, 0.1, "0.1"},
      {NumberText::kShortest, -3.75, "-3.75"},
  };
  for (const auto& c : cases) {
    // With no failing row, both ways of handling failure must give the same result. The unknown id
    // NOPE matches no row, which does not count as a failure.
    for (BatchFailure on_failure : {BatchFailure::kPassedOver, BatchFailure::kStoresNothing}) {
      core::TagCache cache;
      StoreRules rules{c.form, on_failure, &cache, nullptr};
      ASSERT_TRUE(store_tag_numbers(*conn_, {{"A", c.value}, {"NOPE", 5}}, rules)) << c.stored;
      EXPECT_EQ(values(*conn_), (Values{{"A", c.stored}, {"B", "old"}})) << c.stored;
      // The cache takes the number, also for an id the table does not have, as the engines do.
      EXPECT_EQ(cache.get("A"), c.value);
      EXPECT_EQ(cache.get("NOPE"), 5.0);
      EXPECT_FALSE(conn_->in_transaction());
    }
  }
  ASSERT_TRUE(store_tag_texts(*conn_, {{"B", "ON"}, {"A", "x"}, {"A", "y"}}, {}));
  EXPECT_EQ(values(*conn_), (Values{{"A", "y"}, {"B", "ON"}}));  // the later value of an id wins
}

TEST_F(TagValuesTest, AFailedRowIsPassedOverOrStoresNothing) {
  add_tags(*conn_, {"A", "BAD", "C"});
  // The trigger refuses BAD alone, which sits in the middle of the batch, so there is one good row
  // before it and one after. RAISE(ABORT) undoes just the refused statement and leaves an open
  // transaction open, so the fate of the other rows is up to the store function.
  ASSERT_TRUE(conn_->exec("CREATE TRIGGER refuse BEFORE UPDATE ON tags WHEN NEW.id = 'BAD' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const std::vector<TagNumber> batch = {{"A", 1}, {"BAD", 2}, {"C", 3}};
  {
    core::TagCache cache;
    // A was written before BAD failed and has to be undone. The cache stays empty too, so it must
    // not be filled before the batch is known to be stored.
    auto stored = store_tag_numbers(*conn_, batch, {NumberText::kShortest, BatchFailure::kStoresNothing, &cache, nullptr});
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error(), "refused");
    EXPECT_EQ(values(*conn_), (Values{{"A", "old"}, {"BAD", "old"}, {"C", "old"}}));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(conn_->in_transaction());
  }
  {
    core::TagCache cache;
    // The table still has its old values here, thanks to the case above. Now A and C are stored,
    // but the error is still returned: a failed result does not mean that nothing was written. The
    // cache takes all three numbers, BAD included, and can therefore differ from the table.
    auto stored = store_tag_numbers(*conn_, batch, {NumberText::kShortest, BatchFailure::kPassedOver, &cache, nullptr});
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error(), "refused");
    EXPECT_EQ(values(*conn_), (Values{{"A", "1"}, {"BAD", "old"}, {"C", "3"}}));
    EXPECT_EQ(cache.size(), 3u);
  }
}

TEST_F(TagValuesTest, AWriteLockHeldElsewhereStoresNothingOrRowByRowLater) {
  add_tags(*conn_, {"A"});
  // A short wait, so that the writes that are meant to fail give up after 50 milliseconds.
  ASSERT_TRUE(conn_->exec("PRAGMA busy_timeout = 50"));
  auto holder = Connection::open(path_);
  ASSERT_TRUE(holder);
  // BEGIN IMMEDIATE takes the write lock at once, without a write of its own.
  ASSERT_TRUE((*holder)->exec("BEGIN IMMEDIATE"));
  core::TagCache cache;
  auto refused = store_tag_texts(*conn_, {{"A", "1"}}, {NumberText::kShortest, BatchFailure::kStoresNothing, nullptr, nullptr});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "database is locked");
  // Without a transaction each row waits on its own; the cache does not wait for the table.
  auto passed = store_tag_numbers(*conn_, {{"A", 2}}, {NumberText::kShortest, BatchFailure::kPassedOver, &cache, nullptr});
  EXPECT_FALSE(passed);
  EXPECT_EQ(cache.get("A"), 2.0);
  // Once the lock is gone, the table shows that neither attempt stored a value, although the cache
  // already holds 2.
  ASSERT_TRUE((*holder)->exec("ROLLBACK"));
  EXPECT_EQ(values(*conn_), (Values{{"A", "old"}}));
}

// A stale rowid never writes another row: whatever moved the rows behind the writer's back, the
// batch ends with the values the statement by id gives.
TEST_F(TagValuesTest, StaleRowidsEndAsTheStatementById) {
  struct Case {
    const char* what;
    std::string change;  // run by a foreign writer after the rowids were taken
    Values want;
  };
  // The rows start as A, B, C with rowids 1, 2, 3. In the first case A and B trade places, so a
  // write to remembered rowid 1 without a check of the id would put "a2" into B. In the second, D
  // takes over rowid 3 from C and must get "d2", not "c2". Where D has no row, its value goes
  // nowhere and the batch still succeeds.
  const Case cases[] = {
      {"re-created with each other's rowids",
       "DELETE FROM tags WHERE id IN ('A', 'B');"
       "INSERT INTO tags (rowid, id, name, type, value) VALUES (2, 'A', 'A', 'AI', 'old'), (1, 'B', 'B', 'AI', 'old')",
       {{"A", "a2"}, {"B", "old"}, {"C", "c2"}}},
      {"deleted, its rowid taken by a new tag",
       "DELETE FROM tags WHERE id = 'C'; INSERT INTO tags (rowid, id, name, type, value) VALUES (3, 'D', 'D', 'AI', 'old')",
       {{"A", "a2"}, {"B", "old"}, {"D", "d2"}}},
      {"every rowid moved", "UPDATE tags SET rowid = rowid + 100", {{"A", "a2"}, {"B", "old"}, {"C", "c2"}}},
      {"vacuumed after a delete", "DELETE FROM tags WHERE id = 'B'; VACUUM", {{"A", "a2"}, {"C", "c2"}}},
  };
  for (const auto& c : cases) {
    // In an emptied table SQLite numbers rows from 1 again, which the rowids written in the change
    // texts count on.
    ASSERT_TRUE(conn_->exec("DELETE FROM tags"));
    add_tags(*conn_, {"A", "B", "C"});
    TagRowids rowids;
    const StoreRules rules{NumberText::kShortest, BatchFailure::kStoresNothing, nullptr, &rowids};
    ASSERT_TRUE(store_tag_texts(*conn_, {{"A", "a1"}, {"B", "b1"}, {"C", "c1"}}, rules)) << c.what;
    EXPECT_EQ(rowids.size(), 3u) << c.what;
    // Back to "old", so that a value left from the first batch cannot pass for a result of the
    // second. Changing values does not move the generation.
    ASSERT_TRUE(conn_->exec("UPDATE tags SET value = 'old'"));
    const std::uint64_t generation = tag_rows_generation();
    foreign(c.change);
    ASSERT_EQ(tag_rows_generation(), generation) << c.what;  // nothing told the writer
    ASSERT_TRUE(store_tag_texts(*conn_, {{"A", "a2"}, {"C", "c2"}, {"D", "d2"}}, rules)) << c.what;
    EXPECT_EQ(values(*conn_), c.want) << c.what;
    // A tag found by its id alone makes the next batch take the rowids afresh.
    ASSERT_TRUE(store_tag_texts(*conn_, {{"A", "a3"}}, rules)) << c.what;
    EXPECT_EQ(values(*conn_).at("A"), "a3") << c.what;
  }
}

TEST_F(TagValuesTest, RowidsFollowTheDatabaseFileAndTheGeneration) {
  add_tags(*conn_, {"A", "B"});
  TagRowids rowids;
  const StoreRules rules{NumberText::kShortest, BatchFailure::kStoresNothing, nullptr, &rowids};
  ASSERT_TRUE(store_tag_texts(*conn_, {{"A", "1"}}, rules));

  // Another project with the same ids in other rows: the same rowids object writes it right.
  const std::string other = (home_.root() / "other.db").string();
  // The insert order gives X, B, A the rowids 1, 2, 3, while in the first file A has 1. A rowid
  // carried over from there would write A's value into X.
  foreign_at(other, "CREATE TABLE tags (id VARCHAR PRIMARY KEY, value VARCHAR);"
                    "INSERT INTO tags VALUES ('X', 'x'), ('B', 'old'), ('A', 'old')");
  const std::uint64_t filled_at = tag_rows_generation();
  auto second = Pool::create(other);
  ASSERT_TRUE(second);
  auto conn2 = second->acquire();
  ASSERT_TRUE(conn2);
  ASSERT_EQ(tag_rows_generation(), filled_at);  // only the file tells the projects apart
  ASSERT_TRUE(store_tag_texts(**conn2, {{"A", "2"}, {"B", "3"}}, rules));
  EXPECT_EQ(values(**conn2), (Values{{"A", "2"}, {"B", "3"}, {"X", "x"}}));
  // Three is the row count of this file alone: the rowids of the first file were replaced, not
  // added to.
  EXPECT_EQ(rowids.size(), 3u);
  // Going back to the first file needs its rowids afresh, because there B is in row 2 and A in row
  // 1.
  ASSERT_TRUE(store_tag_texts(*conn_, {{"B", "4"}}, rules));
  EXPECT_EQ(values(*conn_), (Values{{"A", "1"}, {"B", "4"}}));

  // Rows that come or go through this process, and a project switch, move the generation;
  // values do not.
  std::uint64_t before = tag_rows_generation();
  ASSERT_TRUE(conn_->execute("UPDATE tags SET value = 'v'"));
  EXPECT_EQ(tag_rows_generation(), before);
  ASSERT_TRUE(conn_->execute("INSERT INTO tags (id, name, type) VALUES ('C', 'C', 'AI')"));
  EXPECT_GT(tag_rows_generation(), before);
  // The counter is read again before each step, so that each comparison proves its own step and
  // not an earlier one.
  before = tag_rows_generation();
  ASSERT_TRUE(conn_->execute("DELETE FROM tags WHERE id = 'C'"));
  EXPECT_GT(tag_rows_generation(), before);
  before = tag_rows_generation();
  SwappableDbPool shared(pool_);
  // After a swap the same ids may sit in other rows, so remembered rowids have to be given up just
  // as after an insert or a delete.
  shared.swap(*second);
  EXPECT_GT(tag_rows_generation(), before);
}

TEST_F(TagValuesTest, ReadsTheValuesThatAreNumbersByTheCallersRule) {
  ASSERT_TRUE(conn_->exec("INSERT INTO tags (id, name, type, value) VALUES ('A', 'A', 'AI', '12.5'), "
                          "('B', 'B', 'AI', 'abc'), ('C', 'C', 'AI', NULL), ('D', 'D', 'AI', ' 1'), "
                          "('E', 'E', 'AI', 'inf')"));
  // The callback decides what counts as a number, so the reader has no rule of its own for texts.
  // With parse_f64, "abc" and " 1" with its leading blank are left out, while "inf" is taken as
  // infinity. The NULL row is left out as well.
  auto strict = read_tag_numbers(*conn_, [](std::string_view t) { return core::parse_f64(t); });
  ASSERT_TRUE(strict);
  EXPECT_EQ(*strict, (std::vector<TagNumber>{{"A", 12.5}, {"E", std::numeric_limits<double>::infinity()}}));
}

}  // namespace
}  // namespace tavrix::database
