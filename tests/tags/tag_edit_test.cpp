/*
 * Checks creating, changing and deleting tags through the HTTP routes, together with the two
 * things that follow a change: the value cache and the CSV copy. Requests refused for their
 * content or stopped by the database must leave the table, cache and copy as they were. Refusals
 * and database failures arrive as status 200 with an error in the JSON. Tests therefore compare
 * the whole reply and then look at the stored rows.
 */
#include "tags/tag_edit.h"

#include "tags/database_error.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_upsert.h"
#include "tags/tags_fixture.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using nlohmann::json;

class TagEdit : public TagsTest {
 protected:
  // Returns the JSON reply without judging success or failure, since both come with status 200.
  json put(const std::string& target, const std::string& body) {
    auto reply = dispatch(http::Method::kPut, target, body);
    EXPECT_EQ(reply.status, 200) << target;
    return json::parse(reply.body);
  }
};

TEST_F(TagEdit, PutSetsEachFieldFromTheBodyOrItsDefaultAndKeepsIdAndComment) {
  struct Case {
    const char* body;
    const char* want;
  };
  // Each body is a full replacement: a field left out returns to its default instead of keeping
  // its stored value, so {} clears range_min from '5' to "". Types are strict, so scale "2" and
  // priority 8 are ignored, while value alone also takes a number, 12.5 becoming "12.5". The body
  // [1,2] behaves like {}.
  const Case cases[] = {
      {R"({})", R"({"name":"","type":"AV","value":"0","mobile_expose":false,"range_min":"","range_max":"",
                  "priority":"16","scale":1.0,"deadband":0.0,"ai_anomaly":false,"data_type":"Int16",
                  "address":"","alias":"","comm_port":"","comment":"kept"})"},
      {R"({"id":"T9","key":"T9","name":"Pump"})", R"({"id":"T1","name":"Pump"})"},
      {R"({"scale":"2","deadband":"1"})", R"({"scale":1.0,"deadband":0.0})"},
      {R"({"scale":2,"deadband":0.5})", R"({"scale":2.0,"deadband":0.5})"},
      {R"({"rangeMin":10,"range_max":"9"})", R"({"range_min":"","range_max":"9"})"},
      {R"({"priority":8})", R"({"priority":"16"})"},
      {R"({"aiAnomaly":"true","mobileExpose":true})", R"({"ai_anomaly":false,"mobile_expose":true})"},
      {R"({"value":12.5,"commPort":"COM2","write_expr":"x"})", R"({"value":"12.5","comm_port":"COM2","write_expr":"x"})"},
      {R"([1,2])", R"({"name":"","type":"AV","value":"0"})"},
  };
  for (const auto& c : cases) {
    // A fresh row for each case, so that no field set by an earlier body can pass for a default.
    exec("DELETE FROM tags");
    exec("INSERT INTO tags (id, name, type, comment, range_min) VALUES ('T1', 'old', 'AI', 'kept', '5')");
    EXPECT_EQ(put("/api/tags/T1", c.body), json::parse(R"({"status":"success"})")) << c.body;
    auto tag = stored("T1");
    ASSERT_TRUE(tag) << c.body;
    json got = to_json(*tag);
    const json want = json::parse(c.want);
    // Only the fields named in the case are compared; the rest of the record is not checked here.
    for (const auto& [key, value] : want.items()) EXPECT_EQ(got[key], value) << c.body << " " << key;
    // An id or key in the body must not rename the tag or create a second one: the path alone
    // picks the row.
    EXPECT_FALSE(stored("T9"));
  }
}

// A screen saves a tag whole, as the list gave it: its NULL columns come back as null and stay
// NULL, through a single save and through the bulk save.
TEST_F(TagEdit, ATagSavedAsListedKeepsItsNullColumns) {
  for (const char* target : {"/api/tags/item/T1", "/api/tags"}) {
    exec("DELETE FROM tags");
    exec("INSERT INTO tags (id, name, type) VALUES ('T1', 'Pump', 'AI')");
    auto listed = dispatch(http::Method::kGet, "/api/tags?all=true", "");
    // The list groups tags by type and then by id, hence the two lookups.
    json record = json::parse(listed.body)["AI"]["T1"];
    // Makes sure the listed record really has nulls; otherwise the round trip below would prove
    // nothing.
    ASSERT_TRUE(record["alias"].is_null() && record["value"].is_null()) << record.dump();
    if (std::string(target) == "/api/tags") {
      auto reply = dispatch(http::Method::kPost, target, json::array({record}).dump());
      EXPECT_EQ(json::parse(reply.body)["status"], "success") << reply.body;
    } else {
      EXPECT_EQ(put(target, record.dump()), json::parse(R"({"status":"success"})"));
    }
    // A null in the body differs from a missing field here: null keeps the column NULL, while a
    // missing alias or value would be stored as "" or "0".
    const json got = to_json(*stored("T1"));
    for (const char* column : {"alias", "address", "unit", "description", "value", "comment", "range_min",
                               "range_max", "off_label", "on_label", "comm_port", "read_expr", "write_expr",
                               "bems_category"})
      EXPECT_TRUE(got[column].is_null()) << target << " " << column << ": " << got[column];
  }
}

TEST_F(TagEdit, PutFeedsTheCacheOnlyWithNumbers) {
  put("/api/tags/T1", R"({"value":"12.5"})");
  EXPECT_EQ(cache_.get("T1"), 12.5);
  // "OPEN" is stored in the table, but the cache holds numbers only and keeps its last one, 12.5.
  put("/api/tags/T1", R"({"value":"OPEN"})");
  EXPECT_EQ(cache_.get("T1"), 12.5);
  EXPECT_EQ(stored("T1")->value, "OPEN");
}

TEST_F(TagEdit, FixedSegmentsWinAndItemPathsReachAnyId) {
  // Two tags carry ids that are also fixed path segments, so the plain path can't address them.
  exec("INSERT INTO tags (id, name, type) VALUES ('all', 'x', 'AV'), ('count', 'y', 'AV'), ('T1', 'z', 'AV')");
  // The path /api/tags/all belongs to the delete-all route, so a PUT on it gets 405 and does not
  // fall through to the tag named "all".
  EXPECT_EQ(request("PUT", "/api/tags/all", "{}").status, 405);
  EXPECT_EQ(request("PUT", "/api/tags/item/count", R"({"name":"renamed"})").json(), json::parse(R"({"status":"success"})"));
  EXPECT_EQ(stored("count")->name, "renamed");
  // %2F is decoded after routing and becomes part of the id T/1. The row didn't exist, so this PUT
  // creates it.
  EXPECT_EQ(request("PUT", "/api/tags/T%2F1", R"({"name":"slash"})").status, 200);
  EXPECT_EQ(stored("T/1")->name, "slash");

  // The item path removes just the one tag called "all". Left over are count, T1 and the new T/1,
  // which makes three.
  EXPECT_EQ(request("DELETE", "/api/tags/item/all").json(), json::parse(R"({"status":"success"})"));
  EXPECT_FALSE(stored("all"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 3);
  EXPECT_EQ(request("PUT", "/api/tags/T1", "{}", "text/plain").status, 415);
}

// A key holding a "/" or a "%" travels percent-encoded through the item paths and reaches only
// its own row.
TEST_F(TagEdit, ItemPathsCarryEncodedKeys) {
  // The rows a and b exist to catch a path split at the decoded slash, which would reach one of
  // them instead of a/b.
  exec("INSERT INTO tags (id, name, type) VALUES ('a/b', 'x', 'AV'), ('50%', 'y', 'AV'), ('a', 'z', 'AV'), ('b', 'w', 'AV')");
  struct Case {
    const char* encoded;
    const char* id;
  };
  for (const Case& c : {Case{"a%2Fb", "a/b"}, Case{"50%25", "50%"}}) {
    const std::string target = cat("/api/tags/item/", c.encoded);
    EXPECT_EQ(request("PUT", target, R"({"name":"renamed"})").json(), json::parse(R"({"status":"success"})")) << target;
    EXPECT_EQ(stored(c.id)->name, "renamed") << target;
    EXPECT_EQ(request("DELETE", target).json(), json::parse(R"({"status":"success"})")) << target;
    EXPECT_FALSE(stored(c.id)) << target;
  }
  EXPECT_EQ(stored("a")->name, "z");
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 2);
}

TEST_F(TagEdit, IdsAndNamesWithControlCharactersAreRefused) {
  // The two methods refuse a bad id with different texts: PUT says not found or invalid, DELETE
  // only not found.
  const json put_refused = {{"status", "error"}, {"message", kTagNotFoundOrInvalid}};
  const json delete_refused = {{"status", "error"}, {"message", kTagNotFound}};
  // Besides the ASCII controls and DEL (%7F), the list has %C2%85, the UTF-8 form of U+0085, so a
  // check for bytes below 0x20 would not be enough.
  for (const char* key : {"%00%2Fetc", "T%0A1", "T%0D", "T%091", "%1B%5B2J", "T%7F", "T%C2%85"}) {
    for (const char* prefix : {"/api/tags/", "/api/tags/item/"}) {
      const std::string target = cat(prefix, key);
      EXPECT_EQ(request("PUT", target, R"({"name":"x","value":"1"})").json(), put_refused) << target;
      EXPECT_EQ(request("DELETE", target).json(), delete_refused) << target;
    }
  }
  // A name with one is refused the same way.
  for (const char* name : {R"(x\u0000y)", R"(x\u0001)", R"(x\ny)"}) {
    EXPECT_EQ(request("PUT", "/api/tags/N1", cat(R"({"name":")", name, R"("})")).json(), put_refused) << name;
  }
  EXPECT_FALSE(stored("N1"));
  // The same ids and names in a batch: each is refused, the others are stored.
  const json batch = json::array({{{"id", std::string("A\0/b", 4)}},
                                   {{"id", "B\n"}},
                                   {{"id", "C"}, {"name", "line\nbreak"}},
                                   {{"id", "ok"}, {"value", "2"}}});
  // A partly refused batch reports an error, yet count still gives the number stored: one of four.
  EXPECT_EQ(request("POST", "/api/tags", batch.dump()).json(),
            (json{{"status", "error"}, {"message", kSaveTagsFailed}, {"count", 1}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 1);
  EXPECT_TRUE(stored("ok"));
  // Only ok put a value in the cache; the three refused elements left nothing there either.
  EXPECT_EQ(cache_.size(), 1u);
  // A printable id with a slash and non-ASCII letters is fine.
  EXPECT_EQ(request("PUT", "/api/tags/%ED%8E%8C%ED%94%84%2F1", "{}").json(), json::parse(R"({"status":"success"})"));
  EXPECT_TRUE(stored("펌프/1"));
}

TEST_F(TagEdit, DeleteTwiceAndTheCache) {
  exec("INSERT INTO tags (id, name, type, value) VALUES ('T1', 'p', 'AV', '3'), ('T2', 'q', 'AV', '4')");
  // Both cache entries are set by hand because rows inserted with plain SQL do not pass through
  // the routes that fill it.
  cache_.insert("T1", 3);
  cache_.insert("T2", 4);
  EXPECT_EQ(request("DELETE", "/api/tags/T1").json(), json::parse(R"({"status":"success"})"));
  // The second delete finds no row and says so, which separates it from a database failure.
  EXPECT_EQ(request("DELETE", "/api/tags/T1").json(), json::parse(R"({"status":"error","message":"Tag not found"})"));
  EXPECT_FALSE(cache_.get("T1")) << "a deleted tag leaves the cache";
  EXPECT_EQ(cache_.get("T2"), 4.0);
  auto csv = backup_csv();
  ASSERT_TRUE(csv);
  EXPECT_EQ(*csv, cat(kCsvBom, kCsvHeader, "\nT2,q,AV,,4,,,1,\n"));
}

TEST_F(TagEdit, DeleteAllEmptiesTableCacheAndCopy) {
  // A tag with the id "all" is present to show that this path clears everything instead of
  // deleting that one row.
  exec("INSERT INTO tags (id, name, type) VALUES ('T1', 'p', 'AV'), ('all', 'q', 'AV')");
  cache_.insert("T1", 1);
  // This entry has no row in the table; it must go too, since the whole cache is cleared and not
  // just the ids that were deleted.
  cache_.insert("other", 2);
  EXPECT_EQ(request("DELETE", "/api/tags/all").json(), json::parse(R"({"status":"success"})"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 0);
  EXPECT_EQ(cache_.size(), 0u);
  EXPECT_EQ(backup_csv(), cat(kCsvBom, kCsvHeader, "\n"));
}

TEST_F(TagEdit, FailedStatementsAreErrors) {
  cache_.insert("T1", 1);
  exec("DROP TABLE tags");
  // A database failure says so; the not-found text is kept for a row that was not written.
  EXPECT_EQ(put("/api/tags/T1", "{}"), (json{{"status", "error"}, {"message", database_error("no such table: tags")}}));
  EXPECT_EQ(request("DELETE", "/api/tags/T1").json(),
            (json{{"status", "error"}, {"message", database_error("no such table: tags")}}));
  EXPECT_EQ(request("DELETE", "/api/tags/all").json(),
            json::parse(R"({"status":"error","message":"Failed to delete all tags"})"));
  // The cache follows the table only after a statement succeeds, so the failed PUT and both failed
  // deletes leave the old number in place.
  EXPECT_EQ(cache_.get("T1"), 1.0);
  EXPECT_FALSE(backup_csv()) << "no change, no copy";
}

class TagWritesLocked : public TagsTest {
 protected:
  // Must be set before SetUp runs, hence the constructor; a write that meets the lock then fails
  // after about 50 ms.
  TagWritesLocked() { busy_timeout_ = std::chrono::milliseconds(50); }
};

TEST_F(TagWritesLocked, WriteLockHeldElsewhereIsADatabaseError) {
  exec("INSERT INTO tags (id, name, type, value) VALUES ('T1', 'old', 'AV', '1')");
  const json locked = {{"status", "error"}, {"message", database_error("database is locked")}};
  {
    auto holder = hold_write_lock();
    ASSERT_TRUE(holder);
    EXPECT_EQ(request("PUT", "/api/tags/T1", R"({"name":"new","value":"5"})").json(), locked);
    // The bulk reply has the same error and adds a count, which is 0 because neither the update of
    // T1 nor the new T2 got through.
    json bulk = locked;
    bulk["count"] = 0;
    EXPECT_EQ(request("POST", "/api/tags", R"([{"id":"T1","value":"6"},{"id":"T2"}])").json(), bulk);
    EXPECT_EQ(request("DELETE", "/api/tags/T1").json(), locked);
    EXPECT_EQ(request("DELETE", "/api/tags/item/T1").json(), locked);
  }
  EXPECT_EQ(stored("T1")->name, "old");
  EXPECT_FALSE(stored("T2"));
  EXPECT_FALSE(cache_.get("T1")) << "nothing stored, nothing cached";
  EXPECT_FALSE(backup_csv()) << "no change, no copy";
}

}  // namespace
}  // namespace tavrix::tags::testing
