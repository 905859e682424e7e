/*
 * Decodes JSON literals into the automation records and checks the fields, what missing keys turn
 * into, and the exact error for bad input. A decode_document result tests true when it holds a
 * value; otherwise its error text names the JSON path and the cause, and without_position strips
 * the position so that the expected strings do not depend on the layout of the input. Two of the
 * record types are also written back with to_json and compared as whole strings, which pins key
 * order and spacing.
 */
#include "database/records/automation_records.h"

#include <gtest/gtest.h>

#include "testing/error_text.h"

namespace tavrix::database::records {
namespace {

using core::json::decode_document;

using ::tavrix::testing::without_position;

// Each case: the document and the error it fails with (without position), or "" when it decodes.
struct FailCase {
  std::string input;
  const char* want;
};

// T appears in no parameter, so each caller has to name it. An ASSERT in here leaves only this
// function: the remaining cases are skipped, but the calling test goes on.
template <class T>
void expect_cases(const std::vector<FailCase>& cases) {
  for (const auto& c : cases) {
    auto out = decode_document<T>(c.input);
    // Looks at the first character to detect the empty string, so want must never be null.
    if (*c.want == '\0') {
      EXPECT_TRUE(out) << c.input << " -> " << out.error.text();
    } else {
      ASSERT_FALSE(out) << c.input;
      EXPECT_EQ(without_position(out.error.text()), c.want) << c.input;
    }
  }
}

TEST(AlarmConfig, DecodesRulesAsStored) {
  auto full = decode_document<std::vector<AlarmConfig>>(
      R"([{"id":"a1","enabled":true,"tagName":"T1","condition":">","threshold":1,"message":"hot",)"
      R"("name":"Boiler","severity":"경고","sound":"beep","soundDuration":3,"customSound":"data:..","customSoundName":"x.mp3"}])");
  ASSERT_TRUE(full) << full.error.text();
  const AlarmConfig& a = (*full.value)[0];
  EXPECT_TRUE(a.enabled);
  EXPECT_EQ(a.tag_name, "T1");
  // A threshold holds either a number or a text, so its kind is checked before the value is read.
  EXPECT_TRUE(a.threshold.is_number());
  EXPECT_EQ(a.threshold.number(), 1.0);
  EXPECT_EQ(a.sound_duration, 3u);
  EXPECT_EQ(a.severity, "경고");

  // Only the id is given: the flag becomes false, the plain strings empty and the threshold the
  // number 0, while the optional fields stay unset.
  auto bare = decode_document<std::vector<AlarmConfig>>(R"([{"id":"a2"}])");
  ASSERT_TRUE(bare) << bare.error.text();
  const AlarmConfig& b = (*bare.value)[0];
  EXPECT_FALSE(b.enabled);
  EXPECT_EQ(b.tag_name, "");
  EXPECT_EQ(b.condition, "");
  EXPECT_TRUE(b.threshold.is_number());
  EXPECT_EQ(b.threshold.number(), 0.0);
  EXPECT_FALSE(b.message || b.name || b.severity || b.sound || b.sound_duration);

  // A quoted number stays text; it is not converted to 30.
  auto text = decode_document<AlarmConfig>(R"({"id":"a","threshold":"30"})");
  ASSERT_TRUE(text);
  EXPECT_EQ(text.value->threshold.text(), "30");
  auto fraction = decode_document<AlarmConfig>(R"({"id":"a","threshold":30.5})");
  ASSERT_TRUE(fraction);
  EXPECT_EQ(fraction.value->threshold.number(), 30.5);
  // For an optional field null means the same as a missing key. The plain fields differ: null for
  // enabled or tagName is an error, as the next test shows.
  auto null_duration = decode_document<AlarmConfig>(R"({"id":"a","soundDuration":null})");
  ASSERT_TRUE(null_duration);
  EXPECT_FALSE(null_duration.value->sound_duration.has_value());

  auto none = decode_document<std::vector<AlarmConfig>>("[]");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none.value->empty());
}

TEST(AlarmConfig, OneBadRuleFailsTheFile) {
  // Shared by the null and true cases: a missing threshold has a default, but one that is present
  // must be a number or a text.
  constexpr const char* kThreshold = "[0].threshold: data did not match any variant of untagged enum Threshold";
  // An index of [1] shows that a valid first rule does not save the list. 3.0 is refused although
  // it is whole, because the field takes only integers written as such; -1 is an integer, so its
  // error is about the value and not the type.
  const std::vector<FailCase> cases = {
      {"", "EOF while parsing a value"},
      {R"([{"id":"a","threshold":null}])", kThreshold},
      {R"([{"id":"a","threshold":true}])", kThreshold},
      {R"([{"id":"ok"},{"id":"a","soundDuration":3.5}])", "[1].soundDuration: invalid type: floating point `3.5`, expected u32"},
      {R"([{"id":"a","soundDuration":3.0}])", "[0].soundDuration: invalid type: floating point `3.0`, expected u32"},
      {R"([{"id":"a","soundDuration":-1}])", "[0].soundDuration: invalid value: integer `-1`, expected u32"},
      {R"([{"enabled":true}])", "[0]: missing field `id`"},
      {R"([{"id":"a","enabled":null}])", "[0].enabled: invalid type: null, expected a boolean"},
      {R"([{"id":"a","tagName":null}])", "[0].tagName: invalid type: null, expected a string"},
  };
  for (const auto& c : cases) {
    auto out = decode_document<std::vector<AlarmConfig>>(c.input);
    ASSERT_FALSE(out) << c.input;
    EXPECT_EQ(without_position(out.error.text()), c.want) << c.input;
  }
}

TEST(WirePages, DecodesPagesNodesAndWires) {
  // Holds two repeated keys on purpose: the page p1, and value inside the config of n2.
  auto out = decode_document<WirePages>(
      R"({"p1":{"nodes":[{"id":"n1","type":"AND"}]},)"
      R"("p2":{"nodes":[{"id":"n2","type":"CONST","label":"k","config":{"value":2.5,"value":3,"disabled":true}}],)"
      R"("connections":[{"id":"w","fromNode":"n1","fromPin":"out","toNode":"n2","toPin":"in"}]},)"
      R"("p1":{"nodes":[{"id":"later","type":"OR"}]}})");
  ASSERT_TRUE(out) << out.error.text();
  const WirePages& pages = *out.value;
  // Three entries give two pages. The later p1 replaces the earlier one whole, so its first node
  // is "later" and n1 is gone.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages.at("p1").nodes[0].id, "later");  // the repeated page id keeps the later page
  EXPECT_TRUE(pages.at("p1").connections.empty());
  EXPECT_TRUE(pages.at("p1").nodes[0].config.empty());
  const LogicNode& n2 = pages.at("p2").nodes[0];
  // Of the repeated key's values 2.5 and 3, the later one stays.
  EXPECT_EQ(n2.config.at("value"), nlohmann::json(3));
  EXPECT_EQ(n2.config.at("disabled"), nlohmann::json(true));
  // The wire starts at n1, which no page holds any more, and still decodes. Whether a wire's ends
  // exist is not checked at this stage.
  EXPECT_EQ(pages.at("p2").connections[0].to_pin, "in");

  // nodes is required, even if empty, while connections and config may be left out. None of them
  // may be null: leaving a key out and setting it to null are different things here.
  expect_cases<WirePages>({
      {R"({"p":{"connections":[]}})", "p: missing field `nodes`"},
      {R"({"p":{"nodes":[{"id":"n","type":"T","config":null}]}})", "p.nodes[0].config: invalid type: null, expected a map"},
      {R"({"p":{"nodes":[],"connections":null}})", "p.connections: invalid type: null, expected a sequence"},
      {R"({"p":{"nodes":[],"connections":[{"id":"w","fromNode":"a","fromPin":"o","toNode":"b"}]}})",
       "p.connections[0]: missing field `toPin`"},
      {R"([{"nodes":[]}])", "invalid type: sequence, expected a map"},
  });
}

TEST(HistoryModel, DecodesModelsWithOptionalSettings) {
  auto out = decode_document<std::vector<HistoryModel>>(R"([{"name":"m","tags":["T1","T2"]},)"
                                                        R"({"id":"2","name":"n","tags":[],"retentionDays":30,"valueScale":0.5}])");
  ASSERT_TRUE(out) << out.error.text();
  const HistoryModel& m = (*out.value)[0];
  EXPECT_EQ(m.tags, (std::vector<std::string>{"T1", "T2"}));
  // Settings that are left out stay unset and get no default, so a reader can tell them from
  // settings that were given.
  EXPECT_FALSE(m.id || m.method || m.interval || m.save_path || m.save_method || m.retention_days ||
               m.retention_mb || m.value_scale);
  EXPECT_EQ((*out.value)[1].retention_days, 30u);

  // The path in an error goes down to the single element: the number 2 in the tag list is reported
  // at [0].tags[1].
  expect_cases<std::vector<HistoryModel>>({
      {R"([{"tags":[]}])", "[0]: missing field `name`"},
      {R"([{"name":"m"}])", "[0]: missing field `tags`"},
      {R"([{"name":"m","tags":["T1",2]}])", "[0].tags[1]: invalid type: integer `2`, expected a string"},
      {R"([{"name":"m","tags":[],"retentionDays":30.0}])",
       "[0].retentionDays: invalid type: floating point `30.0`, expected u32"},
  });
}

TEST(ScheduleData, LeavesTheGridUncheckedAndValuesAbsent) {
  auto out = decode_document<ScheduleData>(R"({"grid":[[true,false],[]],"effectiveStart":"2024-01-01"})");
  ASSERT_TRUE(out) << out.error.text();
  // Rows of two and zero cells both pass, so code that uses the grid cannot rely on a row's
  // length.
  EXPECT_EQ(out.value->grid, (std::vector<std::vector<bool>>{{true, false}, {}}));
  EXPECT_FALSE(out.value->inverted || out.value->exclude_weekend || out.value->exclude_holiday);
  EXPECT_FALSE(out.value->active_value || out.value->inactive_value);
  EXPECT_EQ(out.value->effective_start, "2024-01-01");

  auto values = decode_document<ScheduleData>(R"({"grid":[],"activeValue":22.5,"inactiveValue":18})");
  ASSERT_TRUE(values);
  EXPECT_EQ(values.value->active_value, 22.5);
  // The integer 18 is accepted for a fractional field, whereas the u32 fields refuse 30.0.
  EXPECT_EQ(values.value->inactive_value, 18.0);

  // Only the grid is required, and its cells must be real booleans: 1 does not count as true.
  expect_cases<ScheduleData>({
      {R"({"inverted":true})", "missing field `grid`"},
      {R"({"grid":null})", "grid: invalid type: null, expected a sequence"},
      {R"({"grid":[[1]]})", "grid[0][0]: invalid type: integer `1`, expected a boolean"},
  });
}

TEST(RedundancyConfig, RequiresEveryFieldAndWritesThemAll) {
  auto out = decode_document<RedundancyConfig>(
      R"({"enabled":true,"role":"STANDBY","peer_url":"http://10.0.0.2:3000","interval_sec":5,"fail_threshold":4})");
  ASSERT_TRUE(out) << out.error.text();
  EXPECT_EQ(to_json(*out.value),
            R"({"enabled":true,"role":"STANDBY","peer_url":"http://10.0.0.2:3000","interval_sec":5,"fail_threshold":4})");

  // A missing key is an error even though a fallback record exists; the fallback is a whole record
  // of its own and does not fill gaps in a stored one.
  auto missing = decode_document<RedundancyConfig>(R"({"enabled":true,"role":"ACTIVE","peer_url":"","fail_threshold":3})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(without_position(missing.error.text()), "missing field `interval_sec`");
  EXPECT_EQ(fallback_redundancy_config(), (RedundancyConfig{false, "SINGLE", "", 2, 3}));
}

TEST(PluginConfig, DefaultsComingSoonAndWritesEveryKey) {
  auto out = decode_document<std::vector<PluginConfig>>(R"([{"id":"bacnet","name":"BACnet","installed":true,"desc":"d"}])");
  ASSERT_TRUE(out) << out.error.text();
  EXPECT_FALSE((*out.value)[0].coming_soon);
  // coming_soon was not in the input but is written out, so reading and saving a list adds the key
  // to its entries.
  EXPECT_EQ(to_json(*out.value), R"([{"id":"bacnet","name":"BACnet","installed":true,"desc":"d","coming_soon":false}])");

  // installed has no such default, and leaving it out of one entry fails the whole list.
  auto missing = decode_document<std::vector<PluginConfig>>(R"([{"id":"x","name":"X","desc":"d"}])");
  ASSERT_FALSE(missing);
  EXPECT_EQ(without_position(missing.error.text()), "[0]: missing field `installed`");
}

}  // namespace
}  // namespace tavrix::database::records
