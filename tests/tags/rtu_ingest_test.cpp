/*
 * Posts batches to /api/rtu-ingest through a registered router and then exercises the body decoder
 * and the value-to-text rule without a server. The route tests start from five seeded rows and
 * read the stored text back with their own query, so they judge the table and not only the reply.
 * A failed database write is reported as status 200 with an error in the JSON, while a body that
 * can't be used gets a 4xx status. The decoder tests hold IngestBatch to the results of
 * ingest_value_text, which ties the two ways of turning a JSON value into text together.
 */
#include "tags/rtu_ingest.h"

#include <gtest/gtest.h>

#include "tags/database_error.h"
#include "tags/rtu_blocks.h"
#include "tags_fixture.h"

namespace tavrix::tags {
namespace {

// Each row starts with the value 'old', which no batch here sends, so a row that was skipped can
// be told from one that was written.
class RtuIngestRoute : public testing::TagsTest {
 protected:
  void SetUp() override {
    TagsTest::SetUp();
    register_rtu_routes(*router_, shared_);
    for (const char* id : {"T1", "T2", "T3", "T4", "T5"}) {
      exec("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AI', 'old')", {std::string(id), std::string(id)});
    }
  }
  // Throws when the row is missing or its value isn't text, and that fails the test. An EXPECT on
  // the result therefore also proves that the column holds text, not a number.
  std::string value(const std::string& id) {
    auto rows = pool_.query("SELECT value FROM tags WHERE id = ?", {id});
    return std::get<std::string>(rows.value().at(0).at(0));
  }
};

TEST_F(RtuIngestRoute, StoresEachValueAsText) {
  // One batch mixes storable and unusable elements: a numeric key, a missing value, an unknown key
  // and a bare 5 are passed over without failing the rest. 25.0 is stored as "25", true as "1" and
  // null as "0".
  auto reply = request("POST", "/api/rtu-ingest",
                       R"({"tags":[{"key":"T1","type":"AI","value":"12.5"},{"key":"T2","value":25.0},)"
                       R"({"key":"T3","value":true},{"key":"T4","value":null},{"key":"T5","value":"1"},)"
                       R"({"key":"T5","value":"2"},{"key":7,"value":"9"},{"key":"T1"},{"key":"NOPE","value":"3"},5]})");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json(), nlohmann::json({{"status", "success"}}));
  EXPECT_EQ(value("T1"), "12.5");
  EXPECT_EQ(value("T2"), "25");
  EXPECT_EQ(value("T3"), "1");
  EXPECT_EQ(value("T4"), "0");
  EXPECT_EQ(value("T5"), "2");  // the later element wins
  // Still the five seeded rows: the unknown key NOPE updates nothing and creates no tag.
  EXPECT_EQ(count("SELECT count(*) FROM tags"), 5);
  EXPECT_FALSE(cache_.get("T1").has_value());  // the producers update TagCache themselves
}

TEST_F(RtuIngestRoute, OtherShapesStoreNothingAndStillSucceed) {
  // In the last body "tags" appears twice. The later member, 5, replaces the array before it, so
  // T1 is not written even though a valid element was already read.
  for (const char* body : {R"({"tags":[]})", R"({"values":[{"key":"T1","value":"1"}]})",
                           R"({"tags":{"key":"T1"}})", R"({"tags":[{"key":"T1","value":"1"}],"tags":5})"}) {
    auto reply = dispatch(http::Method::kPost, "/api/rtu-ingest", std::string(body));
    EXPECT_EQ(reply.status, 200) << body;
    EXPECT_EQ(nlohmann::json::parse(reply.body)["status"], "success") << body;
  }
  EXPECT_EQ(value("T1"), "old");
  // Text that isn't JSON gives 400. Below, valid JSON of the wrong kind gives 422, so a sender can
  // tell the two apart.
  auto refused = dispatch(http::Method::kPost, "/api/rtu-ingest", std::string("{tags"));
  EXPECT_EQ(refused.status, 400);
  // A body that is not an object is refused as any record's body is, and stores nothing.
  for (const char* body : {R"([{"key":"T1","value":"1"}])", "5", R"("T1")", "null"}) {
    auto reply = dispatch(http::Method::kPost, "/api/rtu-ingest", std::string(body));
    EXPECT_EQ(reply.status, 422) << body;
    EXPECT_NE(reply.body.find("expected struct TagUpdateBatch"), std::string::npos) << reply.body;
  }
  // The syntax error sits inside an element whose key was already read, so this also shows that
  // nothing is stored before the whole body has parsed.
  EXPECT_EQ(dispatch(http::Method::kPost, "/api/rtu-ingest", std::string(R"({"tags":[{"key":"T1","value":tru}]})")).status, 400);
  EXPECT_EQ(value("T1"), "old");
  // Only the content type is at fault here: an object without "tags" is accepted when it is sent
  // as JSON.
  EXPECT_EQ(dispatch(http::Method::kPost, "/api/rtu-ingest", std::string("{}"), "text/plain").status, 415);
}

// The intake finds its rows by remembered rowids; tags that went and came back through the tag
// routes, a VACUUM and a project switch between two batches still get exactly their own values.
TEST_F(RtuIngestRoute, RowsThatMovedBetweenBatchesGetTheirOwnValues) {
  // The first batch gives the intake rowids to remember; the steps that follow make them stale.
  const std::string first = R"({"tags":[{"key":"T1","value":"1"},{"key":"T2","value":"2"},{"key":"T3","value":"3"}]})";
  ASSERT_EQ(request("POST", "/api/rtu-ingest", first).json()["status"], "success");
  // T1 and T2 deleted and created again in the other order, in rows of their own.
  ASSERT_EQ(request("DELETE", "/api/tags/T1").json()["status"], "success");
  ASSERT_EQ(request("DELETE", "/api/tags/T2").json()["status"], "success");
  ASSERT_EQ(request("POST", "/api/tags", R"([{"id":"T2","type":"AI"},{"id":"T1","type":"AI"}])").json()["status"], "success");
  // T4 is removed behind the routes and never comes back, so the second batch also names a key
  // that no longer has a row. The final count of 4 shows that it isn't created again.
  exec("DELETE FROM tags WHERE id = 'T4'");
  // SQLite may renumber the rowids of a table without an INTEGER PRIMARY KEY during VACUUM, so
  // even rows nobody touched can move.
  exec("VACUUM");
  const std::string second = R"({"tags":[{"key":"T1","value":"11"},{"key":"T3","value":"33"},{"key":"T4","value":"44"}]})";
  ASSERT_EQ(request("POST", "/api/rtu-ingest", second).json()["status"], "success");
  EXPECT_EQ(value("T1"), "11");
  EXPECT_EQ(value("T2"), "0");  // as created, untouched by T1's value
  EXPECT_EQ(value("T3"), "33");
  EXPECT_EQ(value("T5"), "old");
  EXPECT_EQ(count("SELECT count(*) FROM tags"), 4);

  // Another project whose rows hold the same ids in another order.
  const std::string other = (home_.root() / "other.db").string();
  auto pool = database::Pool::create(other);
  ASSERT_TRUE(pool);
  ASSERT_TRUE(pool->execute("CREATE TABLE tags (id VARCHAR PRIMARY KEY, value VARCHAR)"));
  // T3, X and T1 take the first three rows here, unlike in the first project. A write by a
  // remembered rowid could hit X, which is in no batch and must keep 'x'.
  ASSERT_TRUE(pool->execute("INSERT INTO tags VALUES ('T3', 'x'), ('X', 'x'), ('T1', 'x')"));
  // Only shared_ moves to the new database. pool_ stays on the first one, which is why value() can
  // still check the old project at the end.
  shared_.swap(*pool);
  ASSERT_EQ(request("POST", "/api/rtu-ingest", second).json()["status"], "success");
  auto rows = pool->query("SELECT id, value FROM tags ORDER BY id");
  ASSERT_TRUE(rows);
  std::vector<std::string> got;
  for (const auto& row : *rows) got.push_back(std::get<std::string>(row[0]) + "=" + std::get<std::string>(row[1]));
  EXPECT_EQ(got, (std::vector<std::string>{"T1=11", "T3=33", "X=x"}));
  EXPECT_EQ(value("T3"), "33");  // the first project keeps its own
}

class RtuIngestLocked : public RtuIngestRoute {
 protected:
  // Set in the constructor because it must be in place before SetUp runs. A blocked write then
  // gives up after about 50 ms, which keeps the test short.
  RtuIngestLocked() { busy_timeout_ = std::chrono::milliseconds(50); }
};

TEST_F(RtuIngestLocked, WriteLockHeldElsewhereIsAnErrorAndStoresNothing) {
  const std::string body = R"({"tags":[{"key":"T1","value":"12.5"},{"key":"T2","value":"3"}]})";
  {
    // The inner block bounds the life of the lock: it is released when holder goes out of scope,
    // and only then can the retry below succeed.
    auto holder = hold_write_lock();
    ASSERT_TRUE(holder);
    auto reply = request("POST", "/api/rtu-ingest", body);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json()["status"], "error");
    EXPECT_EQ(reply.json()["message"], database_error("database is locked"));
  }
  EXPECT_EQ(value("T1"), "old");
  EXPECT_EQ(value("T2"), "old");
  // Once the lock is free the same batch goes through.
  EXPECT_EQ(request("POST", "/api/rtu-ingest", body).json(), nlohmann::json({{"status", "success"}}));
  EXPECT_EQ(value("T1"), "12.5");
}

// The route reads the body without a generic tree; each value must come out as the tree rule
// (the one the tag upsert shares) gives it.
TEST(IngestBatchDecoder, AgreesWithTheTreeRule) {
  for (const char* value : {R"("12.5")", "25", "25.0", "-0.001", "1e21", "18446744073709551615", "-0",
                            "true", "false", "null", "[1,[2]]", R"({"a":{"b":1}})", R"("\u00e9\n")"}) {
    // The value is pasted in as raw text, so spellings such as 25.0, -0 and 1e21 reach the decoder
    // unchanged instead of being rewritten by a JSON writer.
    const std::string body = std::string(R"({"tags":[{"type":"AI","key":"K","value":)") + value + "}]}";
    auto decoded = core::json::decode_document<IngestBatch>(body);
    ASSERT_TRUE(decoded) << body << ": " << decoded.error.text();
    ASSERT_EQ(decoded.value->values.size(), 1u) << body;
    EXPECT_EQ(decoded.value->values[0], (IngestValue{"K", ingest_value_text(nlohmann::json::parse(value))})) << value;
  }
  struct Case {
    const char* body;
    std::vector<IngestValue> want;
  };
  // An element counts only if it is an object whose last "key" is a string and which has a value.
  // In the second case key "A" is overridden by 5 and the element drops out, while 5 is overridden
  // by "B" and the later value "3" is kept, leaving only B=3.
  const Case cases[] = {
      {R"({"tags":[{"key":"A","value":"1"},{"key":7,"value":"2"},{"value":"3"},{"key":"B"},[],"x",{"key":"C","value":1}]})",
       {{"A", "1"}, {"C", "1"}}},
      {R"({"tags":[{"key":"A","key":5,"value":"1"},{"key":5,"key":"B","value":"2","value":"3"}]})", {{"B", "3"}}},
      {R"({"other":[{"key":"A","value":"1"}],"tags":[{"key":"B","value":"2"}]})", {{"B", "2"}}},
      {R"({"tags":null})", {}},
  };
  for (const auto& c : cases) {
    auto decoded = core::json::decode_document<IngestBatch>(c.body);
    ASSERT_TRUE(decoded) << c.body << ": " << decoded.error.text();
    EXPECT_EQ(decoded.value->values, c.want) << c.body;
  }
}

TEST(IngestValueText, FollowsTheUpsertRule) {
  EXPECT_EQ(ingest_value_text(12.5), "12.5");
  EXPECT_EQ(ingest_value_text(25), "25");
  EXPECT_EQ(ingest_value_text(-0.001), "-0.001");
  EXPECT_EQ(ingest_value_text(false), "0");
  // Arrays have no text form of their own and fall back to "0", as null does; strings pass through
  // untouched, numeric or not.
  EXPECT_EQ(ingest_value_text(nlohmann::json::array()), "0");
  EXPECT_EQ(ingest_value_text("abc"), "abc");
}

}  // namespace
}  // namespace tavrix::tags
