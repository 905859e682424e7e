/*
 * Checks the decoder that turns JSON text into structs described by field tables. Three sample
 * records are declared and registered first; each test then decodes a text and looks at either the
 * struct or the error. An error has a kind, a message ending in its position and a path to the
 * value, and the tables compare it with the position removed. Syntax, presence of fields, nesting
 * depth, number ranges and the array form of a record are covered.
 */
#include "core/json/record.h"

#include <cmath>

#include <gtest/gtest.h>

#include "testing/error_text.h"

namespace tavrix::core::json {
namespace {

struct Inner {
  std::string name;
  std::optional<std::uint8_t> level;
};

// The members differ in kind so that one record reaches strings, optionals, integers, lists, maps,
// free JSON and a default value. It also nests Inner both directly in a list and in lists inside a
// map.
struct Sample {
  std::string text;
  std::optional<bool> flag;
  std::uint16_t port = 0;
  std::vector<Inner> items;
  std::map<std::string, std::vector<Inner>> groups;
  nlohmann::json extra;
  double ratio = 1.5;  // defaulted
};

// The name appears in the error for a value that is neither number nor text: "untagged enum
// Limit".
struct Limit : NumberOrText {
  static constexpr std::string_view kEnumName = "Limit";
};

// All fields are optional, so a case can give one of them and leave out the rest.
struct Widths {
  std::optional<std::uint8_t> a;
  std::optional<std::uint16_t> b;
  std::optional<std::uint32_t> c;
  std::optional<std::uint64_t> d;
  std::optional<double> f;
  std::optional<Limit> limit;
};

}  // namespace
}  // namespace tavrix::core::json

// The namespace is closed here, so the types are named by their full path. The desc() functions
// below supply the field tables for the registered types.
TAVRIX_JSON_RECORD(tavrix::core::json::Inner);
TAVRIX_JSON_RECORD(tavrix::core::json::Sample);
TAVRIX_JSON_RECORD(tavrix::core::json::Widths);

namespace j = tavrix::core::json;

// The table is a function-local static, built on the first call, so the returned reference stays
// valid. The third argument of "name" is a second accepted key; errors still speak of `name`.
const j::RecordDesc& j::RecordTraits<j::Inner>::desc() {
  static const FieldDesc fields[] = {
      field<&Inner::name>("name", Presence::kRequired, "alias"),
      field<&Inner::level>("level", Presence::kOptional),
  };
  static const RecordDesc d{"Inner", fields};
  return d;
}

// The order of the entries is also the order of elements when a record is written as an array, so
// moving one changes what such input means. "text" and "port" give no presence and must be there.
// An optional field may be missing or null; a default one may be missing and then keeps the
// member's initial value, but a null for "ratio" is still an error.
const j::RecordDesc& j::RecordTraits<j::Sample>::desc() {
  static const FieldDesc fields[] = {
      field<&Sample::text>("text"),
      field<&Sample::flag>("flag", Presence::kOptional),
      field<&Sample::port>("port"),
      field<&Sample::items>("items", Presence::kDefault),
      field<&Sample::groups>("groups", Presence::kDefault),
      field<&Sample::extra>("extra", Presence::kDefault),
      field<&Sample::ratio>("ratio", Presence::kDefault),
  };
  static const RecordDesc d{"Sample", fields};
  return d;
}

// The keys are short because the cases are full of them; what matters is that each has a different
// width or kind.
const j::RecordDesc& j::RecordTraits<j::Widths>::desc() {
  static const FieldDesc fields[] = {
      field<&Widths::a>("a", Presence::kOptional),     field<&Widths::b>("b", Presence::kOptional),
      field<&Widths::c>("c", Presence::kOptional),     field<&Widths::d>("d", Presence::kOptional),
      field<&Widths::f>("f", Presence::kOptional),     field<&Widths::limit>("limit", Presence::kOptional),
  };
  static const RecordDesc d{"Widths", fields};
  return d;
}

namespace tavrix::core::json {
namespace {

using ::tavrix::testing::without_position;

TEST(StrictJson, RefusesWhatRfc8259Refuses) {
  // Apart from the broken spot, the records carry the required "text" and "port" wherever they get
  // that far, so a refusal is not simply due to a missing field.
  const char* bad[] = {
      "",                                  // no document at all
      "   ",                               //
      R"({"text":"a","port":1,})",         // trailing comma in an object
      R"({"text":"a","port":1,"items":[{"name":"x"},]})",  // trailing comma in an array
      R"({"text":"a","port":1} // note)",  // comment
      R"(/* c */ {"text":"a","port":1})",  //
      R"({"text":"a","port":01})",         // leading zero
      R"({"text":"a","port":1,"extra":01})",
      R"({"text":"a","port":1,"extra":-})",
      R"({"text":"a","port":1,"extra":1.})",
      R"({"text":"a","port":1,"extra":.5})",
      R"({"text":"a","port":1,"extra":+1})",
      R"({"text":"a","port":1,"extra":1e})",
      R"({text:"a","port":1})",            // key not a string
      R"({'text':"a","port":1})",
      R"({"text":"a" "port":1})",          // missing comma
      R"({"text" "a","port":1})",          // missing colon
      R"({"text":"a","port":1}x)",         // trailing characters
      R"({"text":"a","port":1}{})",        //
      R"({"text":"a\q","port":1})",        // invalid escape
      R"({"text":"a\ud800","port":1})",    // lone leading surrogate
      R"({"text":"a\udc00","port":1})",    // lone trailing surrogate
      R"({"text":"a\ud800\u0041","port":1})",
      "{\"text\":\"a\tb\",\"port\":1}",    // raw control character
      "{\"text\":\"\xC3\",\"port\":1}",    // truncated UTF-8
      "{\"text\":\"\xC0\xAF\",\"port\":1}",  // overlong
      "{\"text\":\"\xED\xA0\x80\",\"port\":1}",  // encoded surrogate
      "{\"text\":\"a\",\"port\":1,\"skip\":\"\xFF\"}",  // also in skipped values
      R"({"text":"a","port":1,"extra":tru})",
      R"({"text":"a","port":1,"extra":NaN})",
      R"({"text":"a)",                     // unterminated
      R"([)",
      R"({"text":"a","port":1,"extra":1e999})",  // beyond the double range
  };
  for (const char* text : bad) {
    auto out = decode_document<Sample>(text);
    ASSERT_FALSE(out) << text;
    // The kind must be syntax and not data: these texts fail as JSON, whatever record they were
    // meant for.
    EXPECT_EQ(out.error.kind, ErrorKind::kSyntax) << text << " -> " << out.error.text();
    EXPECT_NE(out.error.message.find(" at line "), std::string::npos) << out.error.message;
  }
}

TEST(StrictJson, DecodesEscapesBeforeMatchingKeys) {
  auto out = decode_document<Sample>(
      "\n {\"te\\u0078t\" : \"\\u00e9\\ud83d\\ude00\\n\\\"\\/\" ,\r\n\t\"port\":8080}  \n");
  ASSERT_TRUE(out) << out.error.text();
  EXPECT_EQ(out.value->text, "\xC3\xA9\xF0\x9F\x98\x80\n\"/");
  EXPECT_EQ(out.value->port, 8080);
}

TEST(StrictJson, NestsAtMost128Deep) {
  // The enclosing object counts as one level, hence depth - 1 arrays: 128 means the object and 127
  // arrays.
  const auto nested = [](int depth) {
    return R"({"text":"a","port":1,"extra":)" + std::string(static_cast<std::size_t>(depth - 1), '[') +
           std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
  };
  EXPECT_TRUE(decode_document<Sample>(nested(128)));
  auto deep = decode_document<Sample>(nested(129));
  ASSERT_FALSE(deep);
  EXPECT_EQ(without_position(deep.error.message), "recursion limit exceeded");
  // Skipped values count as well.
  const std::string skipped = R"({"text":"a","port":1,"skip":)" + std::string(200, '[') + std::string(200, ']') + "}";
  EXPECT_FALSE(decode_document<Sample>(skipped));
}

TEST(StrictJson, ReportsLineAndColumn) {
  // The position is that of the value's last character: in the third line the string "80" fills
  // columns 11 to 14.
  auto out = decode_document<Sample>("{\n  \"text\": \"a\",\n  \"port\": \"80\"\n}");
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error.message, "invalid type: string \"80\", expected u16 at line 3 column 14");
  // The path is kept apart from the message, which names only the kinds and the position.
  EXPECT_EQ(out.error.path, "port");
}

TEST(RecordDecoding, FollowsPresenceAndKeyRules) {
  struct Case {
    const char* input;
    const char* want;  // error text without position, or "" for success
  };
  // The path in front of a message leads to the failing value: list elements appear as [1], map
  // keys and fields after a dot, as in groups.0[0].level. A missing or duplicate field is reported
  // on the record that holds it. For numbers, 300 is the right kind but out of range ("invalid
  // value"), while 1.5 is the wrong kind ("invalid type").
  const Case cases[] = {
      {R"({"text":"a","port":1})", ""},
      {R"({"port":1})", "missing field `text`"},
      {R"({"text":"a","port":1,"text":"b"})", "duplicate field `text`"},
      {R"({"text":"a","port":1,"unknown":{"deep":[1,2,{"x":null}]},"also":"y"})", ""},
      {R"({"Text":"a","port":1})", "missing field `text`"},  // keys match letter case exactly
      {R"({"text":"a","port":1,"flag":null})", ""},
      {R"({"text":"a","port":1,"ratio":null})", "ratio: invalid type: null, expected f64"},
      {R"({"text":null,"port":1})", "text: invalid type: null, expected a string"},
      {R"({"text":"a","port":1,"items":[{"name":"x"},{"level":2}]})", "items[1]: missing field `name`"},
      {R"({"text":"a","port":1,"items":[{"name":"x","alias":"y"}]})", "items[0]: duplicate field `name`"},
      {R"({"text":"a","port":1,"items":[{"alias":"y"}]})", ""},
      {R"({"text":"a","port":1,"items":[{"name":"x","level":300}]})",
       "items[0].level: invalid value: integer `300`, expected u8"},
      {R"({"text":"a","port":1,"groups":{"0":[{"name":"x","level":1.5}]}})",
       "groups.0[0].level: invalid type: floating point `1.5`, expected u8"},
      {R"({"text":"a","port":1,"items":{}})", "items: invalid type: map, expected a sequence"},
      {R"({"text":"a","port":1,"groups":[]})", "groups: invalid type: sequence, expected a map"},
      {R"(5)", "invalid type: integer `5`, expected struct Sample"},
      {R"("x")", "invalid type: string \"x\", expected struct Sample"},
      {R"({"text":true,"port":1})", "text: invalid type: boolean `true`, expected a string"},
      {R"({"text":"a","port":1,"flag":"true"})", "flag: invalid type: string \"true\", expected a boolean"},
  };
  for (const auto& c : cases) {
    auto out = decode_document<Sample>(c.input);
    if (*c.want == '\0') {
      EXPECT_TRUE(out) << c.input << " -> " << out.error.text();
      continue;
    }
    ASSERT_FALSE(out) << c.input;
    // These texts are well-formed JSON, so the failure has to count as one of data, unlike those
    // in the syntax test.
    EXPECT_EQ(out.error.kind, ErrorKind::kData) << c.input;
    // text() puts the path in front of the message, which the wanted texts include.
    const std::string full = out.error.text();
    EXPECT_EQ(without_position(full), c.want) << c.input;
  }
}

TEST(RecordDecoding, KeepsDefaultsAndLaterMapEntries) {
  // The key "0" comes twice in the map. That is allowed there, unlike a repeated field of a
  // record, and the later entry replaces the earlier one without merging the lists.
  auto out = decode_document<Sample>(
      R"({"port":7,"groups":{"0":[{"name":"first"}],"0":[{"name":"second"}]},"text":"t","extra":{"b":1,"a":[true,null,-2,2.5,"s"]}})");
  ASSERT_TRUE(out) << out.error.text();
  const Sample& s = *out.value;
  EXPECT_FALSE(s.flag.has_value());
  // The input has no "ratio", so the value is the one from the member's initializer.
  EXPECT_EQ(s.ratio, 1.5);
  EXPECT_TRUE(s.items.empty());
  ASSERT_EQ(s.groups.size(), 1u);
  ASSERT_EQ(s.groups.at("0").size(), 1u);
  EXPECT_EQ(s.groups.at("0")[0].name, "second");
  // The keys of the free JSON stand in another order here, which does not matter because objects
  // are compared by key.
  EXPECT_EQ(s.extra, nlohmann::json::parse(R"({"a":[true,null,-2,2.5,"s"],"b":1})"));
}

TEST(RecordDecoding, AcceptsThePositionalForm) {
  // Elements fill the fields in the order of the table: text, flag, port, items, groups, extra,
  // ratio. The inner ["x",3] is an Inner in the same form.
  auto full = decode_document<Sample>(R"(["t",true,9,[["x",3]],{},null,2.0])");
  ASSERT_TRUE(full) << full.error.text();
  EXPECT_EQ(full.value->text, "t");
  EXPECT_EQ(full.value->flag, true);
  EXPECT_EQ(full.value->port, 9);
  ASSERT_EQ(full.value->items.size(), 1u);
  EXPECT_EQ(full.value->items[0].level, 3);
  EXPECT_EQ(full.value->ratio, 2.0);

  // The array may end after "port" because the four fields behind it have defaults. The null is
  // needed to keep the place of "flag".
  auto short_defaults = decode_document<Sample>(R"(["t",null,9])");
  ASSERT_TRUE(short_defaults) << short_defaults.error.text();
  EXPECT_EQ(short_defaults.value->ratio, 1.5);

  struct Case {
    const char* input;
    const char* want;
  };
  // An optional field may be left out as a key but not as an element, so one element is too few.
  // In this form the path gives the index, [2], where the object form gives the field name.
  const Case cases[] = {
      {R"(["t"])", "invalid length 1, expected struct Sample with 7 elements"},  // flag has no default
      {R"([])", "invalid length 0, expected struct Sample with 7 elements"},
      {R"(["t",null,9,[],{},null,1.0,"more"])", "invalid length 8, expected struct Sample with 7 elements"},
      {R"(["t",null,"9"])", "[2]: invalid type: string \"9\", expected u16"},
  };
  for (const auto& c : cases) {
    auto out = decode_document<Sample>(c.input);
    ASSERT_FALSE(out) << c.input;
    EXPECT_EQ(without_position(out.error.text()), c.want);
  }
}

TEST(RecordDecoding, ChecksIntegerWidthsAndKinds) {
  struct Case {
    const char* input;
    const char* want;
  };
  // Each unsigned width is tried at its largest value, and the smaller three also one above it.
  // The kind follows from how a number is written: 2.0 and 1e3 are whole but still floats, and -0
  // is read as the float -0.0. 18446744073709551616 is 2^64, one more than a u64 holds, so it is
  // also read as a float and refused as the wrong kind.
  const Case cases[] = {
      {R"({"a":255,"b":65535,"c":4294967295,"d":18446744073709551615})", ""},
      {R"({"a":256})", "a: invalid value: integer `256`, expected u8"},
      {R"({"b":65536})", "b: invalid value: integer `65536`, expected u16"},
      {R"({"c":4294967296})", "c: invalid value: integer `4294967296`, expected u32"},
      {R"({"a":-1})", "a: invalid value: integer `-1`, expected u8"},
      {R"({"a":2.0})", "a: invalid type: floating point `2.0`, expected u8"},
      {R"({"c":1e3})", "c: invalid type: floating point `1000.0`, expected u32"},
      {R"({"d":-0})", "d: invalid type: floating point `-0.0`, expected u64"},
      // Floats are shown with all their digits, never with an exponent.
      {R"({"d":18446744073709551616})", "d: invalid type: floating point `18446744073709552000.0`, expected u64"},
      {R"({"a":2.5e-7})", "a: invalid type: floating point `0.00000025`, expected u8"},
      {R"({"a":1e-400})", "a: invalid type: floating point `0.0`, expected u8"},
      {R"({"f":1e-400})", ""},  // too small for a double: zero, not a failure
      {R"({"f":-0.0000e-99999999999999999999})", ""},
      {R"({"a":"1"})", "a: invalid type: string \"1\", expected u8"},
      {R"({"f":1})", ""},
      {R"({"f":-2.5e-3})", ""},
      {R"({"f":"1.5"})", "f: invalid type: string \"1.5\", expected f64"},
      {R"({"limit":30})", ""},
      {R"({"limit":"30"})", ""},
      {R"({"limit":null})", ""},  // optional: null is absent
      {R"({"limit":true})", "limit: data did not match any variant of untagged enum Limit"},
      {R"({"limit":[1]})", "limit: data did not match any variant of untagged enum Limit"},
  };
  for (const auto& c : cases) {
    auto out = decode_document<Widths>(c.input);
    if (*c.want == '\0') {
      EXPECT_TRUE(out) << c.input << " -> " << out.error.text();
      continue;
    }
    ASSERT_FALSE(out) << c.input;
    EXPECT_EQ(without_position(out.error.text()), c.want) << c.input;
  }
  // A value too small for a double becomes zero but keeps its sign. The comparison with 0.0 also
  // holds for -0.0, so the sign bit is checked separately.
  auto tiny = decode_document<Widths>(R"({"f":-1e-400,"limit":1e-999})");
  ASSERT_TRUE(tiny) << tiny.error.text();
  EXPECT_EQ(*tiny.value->f, 0.0);
  EXPECT_TRUE(std::signbit(*tiny.value->f));
  EXPECT_EQ(tiny.value->limit->number(), 0.0);
  EXPECT_FALSE(decode_document<Widths>(R"({"f":1e309})"));  // too large to hold
  // 0.2e310 is 2e309, beyond the largest double of about 1.8e308; the digits and the exponent have
  // to be judged together.
  EXPECT_FALSE(decode_document<Widths>(R"({"f":0.2e310})"));

  // A limit keeps the form it was written in: 30.5 stays a number and "x" a text.
  auto limits = decode_document<std::vector<Widths>>(R"([{"limit":30.5},{"limit":"x"}])");
  ASSERT_TRUE(limits);
  EXPECT_TRUE((*limits.value)[0].limit->is_number());
  EXPECT_EQ((*limits.value)[0].limit->number(), 30.5);
  EXPECT_EQ((*limits.value)[1].limit->text(), "x");
}

TEST(RecordDecoding, OneBadElementFailsTheWholeList) {
  auto out = decode_document<std::vector<Inner>>(R"([{"name":"a"},{"name":"b"},{"name":3}])");
  ASSERT_FALSE(out);
  // The two good elements before the bad one must not come through as a partial result.
  EXPECT_FALSE(out.value.has_value());
  EXPECT_EQ(without_position(out.error.text()), "[2].name: invalid type: integer `3`, expected a string");
  // decode() fails on the same input as decode_document would, but its error leaves out the path,
  // here [0].name.
  auto engine_text = decode<std::vector<Inner>>(R"([{"name":3}])");
  ASSERT_FALSE(engine_text);
  // Engines log the message and its position; the path belongs to request-body replies.
  EXPECT_EQ(without_position(engine_text.error()), "invalid type: integer `3`, expected a string");
}

}  // namespace
}  // namespace tavrix::core::json
