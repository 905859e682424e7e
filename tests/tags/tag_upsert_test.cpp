/*
 * Checks how a posted list of tags becomes rows: which key fills which column, what default stands
 * in for a missing or unusable value, and what the reply counts. Most tests post through
 * post_tags, which reaches the router in-process, and read the row back with stored, so they see
 * the database and not only the reply. An upsert also feeds the value cache and the CSV backup
 * copy, which are checked here too. The last test goes over HTTP, where content type and JSON
 * syntax decide the status.
 */
#include "tags/tag_upsert.h"

#include "tags/tag_csv_backup.h"
#include "tags/tags_fixture.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using nlohmann::json;

class TagUpsert : public TagsTest {
 protected:
  // The HTTP status is 200 even when the body reports an error, so callers tell success from
  // failure by the status member of the reply.
  json post_tags(const json& body) {
    auto reply = dispatch(http::Method::kPost, "/api/tags", body.dump());
    EXPECT_EQ(reply.status, 200);
    return json::parse(reply.body);
  }
};

TEST_F(TagUpsert, KeyAliasesAndDefaultsDecideEachColumn) {
  struct Case {
    const char* element;
    const char* want;  // members of the stored TagData that must match
  };
  // The first case gives only an id and so pins the defaults: the name falls back to the id, most
  // texts to empty, the ranges to null. An explicit null differs from a missing key: value becomes
  // null instead of "0", and alias null instead of empty. Numbers become short text, 25.0 giving
  // "25", while a priority of 1.5 or a scale of "x" falls back to "16" or 1.0.
  const Case cases[] = {
      {R"({"id":"C"})",
       R"({"name":"C","type":"AV","value":"0","scale":1.0,"deadband":0.0,"priority":"16","data_type":"Int16",
           "mobile_expose":true,"ai_anomaly":false,"range_min":null,"range_max":null,"address":"","unit":"",
           "description":"","alias":"","off_label":"","on_label":"","comm_port":"","read_expr":"",
           "write_expr":"","bems_category":"","comment":null})"},
      {R"({"id":"C","value":25.0})", R"({"value":"25"})"},
      {R"({"id":"C","value":-3.75})", R"({"value":"-3.75"})"},
      {R"({"id":"C","value":true})", R"({"value":"1"})"},
      {R"({"id":"C","value":null})", R"({"value":null})"},
      {R"({"id":"C","alias":null,"unit":null,"commPort":null,"read_expr":null})",
       R"({"alias":null,"unit":null,"comm_port":null,"read_expr":null,"description":""})"},
      {R"({"id":"C","value":"ON"})", R"({"value":"ON"})"},
      {R"({"id":"C","scale":"2.5","deadband":0.25})", R"({"scale":2.5,"deadband":0.25})"},
      {R"({"id":"C","scale":"x"})", R"({"scale":1.0})"},
      {R"({"id":"C","mobileExpose":"true"})", R"({"mobile_expose":true})"},
      {R"({"id":"C","mobileExpose":false})", R"({"mobile_expose":false})"},
      {R"({"id":"C","mobile_expose":false})", R"({"mobile_expose":true})"},  // not a key of the table
      {R"({"id":"C","range_min":0,"rangeMax":"9"})", R"({"range_min":"0","range_max":"9"})"},
      {R"({"id":"C","range_min":null,"rangeMin":"5"})", R"({"range_min":null})"},  // snake_case wins
      {R"({"id":"C","rangeMin":0.1})", R"({"range_min":"0.1"})"},
      {R"({"id":"C","aiAnomaly":"1"})", R"({"ai_anomaly":true})"},
      {R"({"id":"C","ai_anomaly":"yes","aiAnomaly":true})", R"({"ai_anomaly":false})"},
      {R"({"id":"C","priority":8})", R"({"priority":"8"})"},
      {R"({"id":"C","priority":-1})", R"({"priority":"-1"})"},
      {R"({"id":"C","priority":"3"})", R"({"priority":"3"})"},
      {R"({"id":"C","priority":1.5})", R"({"priority":"16"})"},
      {R"({"id":"C","name":"Pump","type":"ai","dataType":"Float32","commPort":"COM1","readExpr":"x*2",
           "writeExpr":"x/2","bemsCategory":"power","offLabel":"Off","on_label":"On","comment":"no"})",
       R"({"name":"Pump","type":"ai","data_type":"Float32","comm_port":"COM1","read_expr":"x*2",
           "write_expr":"x/2","bems_category":"power","off_label":"Off","on_label":"On","comment":null})"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty table, so it tests an insert and nothing can be left over
    // from the case before.
    exec("DELETE FROM tags");
    json reply = post_tags(json::array({json::parse(c.element)}));
    ASSERT_EQ(reply, json::parse(R"({"status":"success","count":1})")) << c.element;
    auto tag = stored("C");
    ASSERT_TRUE(tag) << c.element;
    json got = to_json(*tag);
    const json want = json::parse(c.want);
    // Only the members named in want are compared, so a case lists just what its element decides.
    for (const auto& [key, value] : want.items()) EXPECT_EQ(got[key], value) << c.element << " " << key;
  }
}

TEST_F(TagUpsert, IdComesFromKeyWhenKeyIsAMember) {
  struct Case {
    const char* body;
    int count;
    const char* present;
  };
  // A key member decides alone, even when it is unusable: with key 5 the element is skipped and id
  // T2 is not tried. In the last body the empty key, the object without an id and the bare 7 are
  // skipped, so T3 alone is counted.
  const Case cases[] = {
      {R"([{"key":"T1","id":"T2"}])", 1, "T1"},
      {R"([{"key":5,"id":"T2"}])", 0, nullptr},
      {R"([{"key":""}, {"name":"x"}, 7, {"id":"T3"}])", 1, "T3"},
  };
  for (const auto& c : cases) {
    exec("DELETE FROM tags");
    json reply = post_tags(json::parse(c.body));
    EXPECT_EQ(reply["count"], c.count) << c.body;
    EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), c.count) << c.body;
    if (c.present) {
      EXPECT_TRUE(stored(c.present)) << c.body;
    }
    EXPECT_FALSE(stored("T2")) << c.body;
  }
}

TEST_F(TagUpsert, BareListAndTagsMemberAreTheSame) {
  const json tags = json::parse(R"([{"id":"A","value":"1"},{"id":"B","type":"BI"}])");
  json bare = post_tags(tags);
  // Both rows are read before the table is emptied, to be compared with what the wrapped form
  // stores.
  auto a = stored("A"), b = stored("B");
  exec("DELETE FROM tags");
  json wrapped = post_tags(json{{"tags", tags}, {"other", 1}});
  EXPECT_EQ(bare, json::parse(R"({"status":"success","count":2})"));
  EXPECT_EQ(wrapped, bare);
  EXPECT_EQ(stored("A"), a);
  EXPECT_EQ(stored("B"), b);
}

TEST_F(TagUpsert, OtherShapesAreRefusedWithoutWriting) {
  // The last body fails because its tags member is a single object, which is not taken as a list
  // of one.
  for (const char* body : {R"({"items":[]})", R"("text")", "5", R"({"tags":{"id":"A"}})"}) {
    json reply = post_tags(json::parse(body));
    EXPECT_EQ(reply, json::parse(R"({"status":"error","message":"Expected list of tags"})")) << body;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 0);
  // This check has to come before the empty list is posted, since that post writes the backup
  // file.
  EXPECT_FALSE(backup_csv()) << "a refused body asks for no copy";

  EXPECT_EQ(post_tags(json::array()), json::parse(R"({"status":"success","count":0})"));
  auto csv = backup_csv();
  ASSERT_TRUE(csv) << "an empty list still refreshes the copy";
  EXPECT_EQ(*csv, cat(kCsvBom, kCsvHeader, "\n"));
}

TEST_F(TagUpsert, UpdateReplacesEverythingButCommentAndFeedsTheCache) {
  post_tags(json::parse(R"([{"id":"T1","name":"Old","unit":"kW","value":"12.5","rangeMin":"1"}])"));
  EXPECT_EQ(cache_.get("T1"), 12.5);
  // A posted comment is not stored, as the case table shows, so one is set by SQL to see that the
  // update keeps it.
  exec("UPDATE tags SET comment = 'keep me' WHERE id = 'T1'");

  // This post names neither unit nor rangeMin, so "kW" and "1" give way to the insert defaults,
  // empty and null, instead of being kept.
  post_tags(json::parse(R"([{"id":"T1","name":"New","value":"abc"}])"));
  auto tag = stored("T1");
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->name, "New");
  EXPECT_EQ(tag->unit, "");
  EXPECT_EQ(tag->range_min, std::nullopt);
  EXPECT_EQ(tag->value, "abc");
  EXPECT_EQ(tag->comment, "keep me");
  EXPECT_EQ(cache_.get("T1"), 12.5) << "a value that is no number leaves the cache entry";

  // The exponent form reads as a number, so the cache entry moves from 12.5 to 1000.
  post_tags(json::parse(R"([{"id":"T1","value":"1e3"}])"));
  EXPECT_EQ(cache_.get("T1"), 1000.0);
  post_tags(json::parse(R"([{"id":"T1","value":" 7"}])"));
  EXPECT_EQ(cache_.get("T1"), 1000.0) << "surrounding blanks do not read as a number";
}

TEST_F(TagUpsert, FailedStatementsAreReportedWithTheCount) {
  // A trigger that refuses one id makes exactly that statement fail; the batch goes on.
  exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON tags WHEN NEW.id = 'BAD' "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // BAD stands between two good tags, so finding C stored shows that the batch went on, and the
  // count of 2 covers A and C. The value of BAD is a number, yet the cache must get no entry for a
  // row that was not saved.
  json reply = post_tags(json::parse(R"([{"id":"A","value":"1"},{"id":"BAD","value":"2"},{"id":"C","value":"3"}])"));
  EXPECT_EQ(reply, json::parse(R"({"status":"error","message":"Failed to save some tags","count":2})"));
  EXPECT_TRUE(stored("A"));
  EXPECT_TRUE(stored("C"));
  EXPECT_FALSE(stored("BAD"));
  EXPECT_FALSE(cache_.get("BAD"));
}

TEST_F(TagUpsert, OverHttpTheBodyMustBeJson) {
  auto created = request("POST", "/api/tags", R"({"tags":[{"key":"T1","name":"Pump"}]})");
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(created.json(), json::parse(R"({"status":"success","count":1})"));
  // The T2 body is well-formed JSON and is refused for its content type alone; the next request
  // has an accepted type but broken syntax. The merge-patch type ends in +json and is accepted.
  EXPECT_EQ(request("POST", "/api/tags", R"([{"key":"T2"}])", "text/plain").status, 415);
  EXPECT_EQ(request("POST", "/api/tags", "[{", "application/json").status, 400);
  EXPECT_EQ(request("POST", "/api/tags", R"([{"key":"T3"}])", "application/merge-patch+json").json()["count"], 1);
  // The two rows are T1 and T3, so neither refused request left one behind.
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 2);
}

}  // namespace
}  // namespace tavrix::tags::testing
