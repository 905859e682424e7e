/*
 * Checks the tag reading routes over HTTP: the whole list, the list of one type, and the version
 * text of the list. SetUp adds three rows to the empty table that TagsTest prepares, and the tests
 * read them back through get, which expects status 200. Tests change the table with plain SQL
 * through exec, so the replies have to follow the table itself.
 */
#include "tags/tag_listing.h"

#include "tags/tags_fixture.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using nlohmann::json;

class TagListing : public TagsTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because exec needs the pool and the tags table it prepares.
    TagsTest::SetUp();
    // mobile_expose 1, 0 and NULL; types differing in case.
    exec("INSERT INTO tags (id, name, type, mobile_expose, value) VALUES "
         "('A1', 'a one', 'av', 1, '25'), ('A2', 'a two', 'AV', 0, NULL), ('B1', 'b one', 'BI', NULL, '1')");
  }
  json get(const std::string& target) {
    auto reply = request("GET", target);
    EXPECT_EQ(reply.status, 200) << target;
    return reply.json();
  }
  // Flattens the two levels of a reply, type then id, into strings such as AV/A1, so one
  // comparison checks both grouping and membership.
  static std::set<std::string> ids(const json& groups) {
    std::set<std::string> out;
    for (const auto& [type, tags] : groups.items()) {
      for (const auto& [id, tag] : tags.items()) out.insert(cat(type, "/", id));
    }
    return out;
  }
};

TEST_F(TagListing, AllListsEveryTagGroupedByUpperCaseType) {
  const json all = get("/api/tags?all=true");
  EXPECT_EQ(ids(all), (std::set<std::string>{"AV/A1", "AV/A2", "BI/B1"}));
  EXPECT_EQ(all["AV"]["A1"]["type"], "av") << "each tag keeps its stored type";
  EXPECT_EQ(all["AV"]["A2"]["type"], "AV");

  // Without all=true only a mobile_expose of 1 passes, so A2 with 0 and B1 with NULL drop out.
  const json exposed = get("/api/tags");
  EXPECT_EQ(ids(exposed), (std::set<std::string>{"AV/A1"}));
  EXPECT_EQ(get("/api/tags?all=false"), exposed);
}

TEST_F(TagListing, RowDefaultsAndTheWholeRecord) {
  exec("INSERT INTO tags (id, name, type, scale, deadband, mobile_expose, comment, description) VALUES "
       "('N1', 'n', 'AI', NULL, NULL, NULL, 'c\"1', 'line\nbreak')");
  // The reply shows a NULL scale as 1.0, a NULL deadband as 0.0 and a NULL mobile_expose as true.
  const json tag = get("/api/tags?all=true")["AI"]["N1"];
  const json want = json::parse(R"({"id":"N1","name":"n","type":"AI","alias":null,"mobile_expose":true,
      "address":null,"unit":null,"scale":1.0,"deadband":0.0,"description":"line\nbreak","value":null,
      "comment":"c\"1","range_min":null,"range_max":null,"off_label":null,"on_label":null,"priority":"16",
      "ai_anomaly":false,"data_type":"Int16","comm_port":null,"read_expr":null,"write_expr":null,
      "bems_category":null})");
  EXPECT_EQ(tag, want);
  // With no exposed AI tag the group is absent, and operator[] on the non-const temporary then
  // gives null.
  EXPECT_EQ(get("/api/tags")["AI"], nullptr) << "a NULL mobile_expose is not 1 for the filter";
}

TEST_F(TagListing, ByTypeMatchesAnyCaseUnderTheUpperCaseKey) {
  EXPECT_EQ(get("/api/tags/by-type/av?all=true"), get("/api/tags/by-type/AV?all=true"));
  EXPECT_EQ(ids(get("/api/tags/by-type/av?all=true")), (std::set<std::string>{"AV/A1", "AV/A2"}));
  EXPECT_EQ(ids(get("/api/tags/by-type/Av")), (std::set<std::string>{"AV/A1"}));
  // An unknown type is not an error: its key comes back with an empty object.
  EXPECT_EQ(get("/api/tags/by-type/XYZ"), json::parse(R"({"XYZ":{}})"));
}

TEST_F(TagListing, EmptyOrMissingTableAndBadQueries) {
  exec("DELETE FROM tags");
  EXPECT_EQ(get("/api/tags?all=true"), json::object());
  exec("DROP TABLE tags");
  EXPECT_EQ(get("/api/tags?all=true"), json::object());
  EXPECT_EQ(get("/api/tags/by-type/AV"), json::parse(R"({"AV":{}})"));
  for (const char* bad : {"/api/tags?all=1", "/api/tags?all=TRUE", "/api/tags?all", "/api/tags/by-type/AV?all=yes"})
    EXPECT_EQ(request("GET", bad).status, 400) << bad;
}

TEST_F(TagListing, ListVersionMovesWithEveryChangeOfTheListAndOnlyThen) {
  auto version = [&] {
    const json reply = get("/api/tag-list/version");
    EXPECT_TRUE(reply["version"].is_string()) << reply;
    return reply["version"].get<std::string>();
  };
  std::string before = version();
  EXPECT_EQ(version(), before) << "nothing changed";
  exec("UPDATE tags SET value = '25' WHERE id = 'A1'");
  EXPECT_EQ(version(), before) << "a write of the same value leaves the list as it was";
  // Each a change of the list through the table itself, as a poller, a route or another process
  // makes it.
  for (const char* change : {"UPDATE tags SET value = '26' WHERE id = 'A1'", "UPDATE tags SET mobile_expose = 1 WHERE id = 'A2'",
                             "INSERT INTO tags (id, name, type) VALUES ('C1', 'c', 'AI')", "DELETE FROM tags WHERE id = 'B1'",
                             "DELETE FROM tags"}) {
    exec(change);
    const std::string after = version();
    EXPECT_NE(after, before) << change;
    // Each change is compared with the version just before it, so the order matters: the last
    // DELETE still has A1, A2 and C1 to remove.
    before = after;
  }
}

TEST_F(TagListing, TextsAreEscapedAndIdsMayHoldDots) {
  // The texts are bound as parameters, so their quotes and control byte need no SQL quoting. The
  // dots stay part of the id and do not nest the reply.
  exec("INSERT INTO tags (id, name, type, mobile_expose, unit) VALUES ('dev.1.temp', ?, 'AI', 1, ?)",
       {std::string("\"quoted\" \\ tab\t ctl\x01 한글"), std::string("°C")});
  const json tag = get("/api/tags")["AI"]["dev.1.temp"];
  EXPECT_EQ(tag["name"], "\"quoted\" \\ tab\t ctl\x01 한글");
  EXPECT_EQ(tag["unit"], "°C");
}

}  // namespace
}  // namespace tavrix::tags::testing
