/*
 * Checks how a tag listing in JSON text becomes one table of values and one of names, both keyed
 * by tag id, and how an entry such as "AI:tag_1" is then resolved. The first cases wrap a single
 * tag with listing() and hand it to build_tag_tables() with a cache of numbers. The last case
 * fills the tables by hand, so entry_value() and entry_name() are tested apart from the parsing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engines/historian/tag_tables.h"

namespace tavrix::engines::historian {
namespace {

using nlohmann::json;

std::string listing(const json& tag, const std::string& id = "T1") { return json{{"AI", {{id, tag}}}}.dump(); }

TEST(TagTables, ScaleAppliesOnlyWithoutAReadExpression) {
  const struct {
    json tag;
    double want;
  } cases[] = {
      {{{"value", "12.5"}, {"scale", 10}, {"read_expr", ""}}, 125},
      {{{"value", "12.5"}, {"scale", 10}}, 125},
      {{{"value", "12.5"}, {"scale", 10}, {"read_expr", "x*2"}}, 12.5},
      {{{"value", "12.5"}, {"scale", 10}, {"read_expr", nullptr}}, 125},
      {{{"value", "12.5"}, {"scale", 1}}, 12.5},
      {{{"value", "12.5"}, {"scale", 0}}, 12.5},
      {{{"value", "12.5"}, {"scale", "10"}}, 12.5},  // a scale that is not a number is not applied
      {{{"value", 3}, {"scale", 0.5}}, 1.5},
      {{{"value", true}}, 1},
      {{{"value", false}}, 0},
      {{{"value", "abc"}}, 0},
      {{{"value", nullptr}}, 0},
      {json::object(), 0},
  };
  for (const auto& c : cases) {
    const TagTables t = build_tag_tables(listing(c.tag), {});
    // A tag whose value is missing or unusable must still get an entry, with 0. The assert also
    // keeps at() below from throwing.
    ASSERT_EQ(t.values.count("T1"), 1u) << c.tag.dump();
    EXPECT_DOUBLE_EQ(t.values.at("T1"), c.want) << c.tag.dump();
  }
}

TEST(TagTables, CacheNumberWinsAndIsScaledToo) {
  // The cached 7 replaces the listed "1" before scaling: 7 * 2 = 14, where the listing alone would
  // give 2.
  const TagTables t = build_tag_tables(listing({{"value", "1"}, {"scale", 2}}), {{"T1", 7.0}});
  EXPECT_DOUBLE_EQ(t.values.at("T1"), 14.0);
}

TEST(TagTables, NamesPreferAliasThenNameThenId) {
  const json doc = {{"AI", {{"A", {{"alias", "Inlet"}, {"name", "n"}}}, {"B", {{"alias", ""}, {"name", "Outlet"}}},
                            {"C", {{"name", ""}}}, {"D", 5}}},
                    {"DI", "not a group"}};
  const TagTables t = build_tag_tables(doc.dump(), {});
  EXPECT_EQ(t.names.at("A"), "Inlet");
  EXPECT_EQ(t.names.at("B"), "Outlet");
  EXPECT_EQ(t.names.at("C"), "C");
  EXPECT_EQ(t.values.count("D"), 0u);  // a tag member that is not an object is skipped
}

TEST(TagTables, FailedRequestTakesTheCacheAndABadReplyNothing) {
  const core::TagCache::Map cache{{"T1", 4.0}, {"T2", 5.0}};
  const TagTables down = build_tag_tables(std::nullopt, cache);
  EXPECT_EQ(down.values, (std::unordered_map<std::string, double>{{"T1", 4.0}, {"T2", 5.0}}));
  EXPECT_TRUE(down.names.empty());
  for (const char* body : {"[]", "not json", "", "\"x\""}) {
    const TagTables bad = build_tag_tables(std::string(body), cache);
    EXPECT_TRUE(bad.values.empty() && bad.names.empty()) << body;
  }
  // Nesting far beyond a tag list's is refused before it is built.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Without "x" this listing would give T1 the value 1. An empty table shows that the whole
  // document is dropped, and that the cached 4.0 does not step in.
  EXPECT_TRUE(build_tag_tables(R"({"AI":{"T1":{"value":1,"x":)" + deep + "}}}", cache).values.empty());
}

TEST(TagTables, EntryLookupTriesTheKeyThenTheWholeEntryThenTheCache) {
  TagTables t;
  t.values = {{"tag_1", 1.0}, {"odd:entry", 2.0}};
  t.names = {{"tag_1", "One"}};
  const core::TagCache::Map cache{{"b:c", 3.0}, {"tag_1", 9.0}};
  EXPECT_EQ(entry_value(t, cache, "AI:tag_1"), 1.0);
  EXPECT_EQ(entry_value(t, cache, "odd:entry"), 2.0);
  // The key is what follows the first colon, here "b:c", and only the cache has it. For "AI:tag_1"
  // the table's 1.0 beats the cached 9.0.
  EXPECT_EQ(entry_value(t, cache, "a:b:c"), 3.0);
  EXPECT_EQ(entry_value(t, cache, "nobody"), std::nullopt);
  EXPECT_EQ(entry_name(t, "AI:tag_1"), "One");
  EXPECT_EQ(entry_name(t, "a:b:c"), "b:c");
}

}  // namespace
}  // namespace tavrix::engines::historian
