/*
 * Sends body texts and query strings through decode_body and decode_query and checks the typed
 * payload or the rejection that comes back. A body can be refused at three stages, each with its
 * own status: 415 for the content type, 400 for text that is not JSON, and 422 for JSON that does
 * not fit the record. A query that does not fit gives 400. The expected texts are put together
 * from the message constants of the http code plus a reason, so rewording a constant does not
 * break these tests.
 */
#include "database/records/request_payloads.h"

#include <gtest/gtest.h>

#include "testing/error_text.h"

#include "database/records/automation_records.h"
#include "http/body.h"

namespace tavrix::database::records {
namespace {

constexpr std::string_view kJson = "application/json";

using ::tavrix::testing::without_position;
using http::decode_body;
using http::decode_query;
using http::kBodyShapeText;
using http::kInvalidJsonText;
using http::kQueryShapeText;
using http::kUnsupportedContentTypeText;

// For the reason "missing field `id`" this gives kBodyShapeText, a colon and a space, then the
// reason.
std::string shape(std::string_view error) { return std::string(kBodyShapeText) + ": " + std::string(error); }

// The body is the same fitting one in each case, so the content type alone decides. Letter case
// and parameters after the semicolon do not matter. A `+json` ending counts only with a name
// before the plus, which is why `application/+json` is refused. An empty header and a missing one
// are treated alike.
TEST(DecodeBody, AcceptsOnlyJsonContentTypes) {
  struct Case {
    std::optional<std::string_view> content_type;
    bool json;
  };
  const Case cases[] = {
      {"application/json", true},
      {"application/json; charset=utf-8", true},
      {"Application/JSON", true},
      {"application/vnd.api+json", true},
      {"application/problem+json; q=1", true},
      {"text/plain", false},
      {"text/json", false},
      {"application/jsonp", false},
      {"application/+json", false},
      {"", false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto out = decode_body<ControlPayload>(c.content_type, R"({"tag_group":"AI","id":"T1","value":1})");
    EXPECT_EQ(static_cast<bool>(out), c.json) << c.content_type.value_or("<none>");
    // The rejection is looked at just for refused cases.
    if (!c.json) {
      EXPECT_EQ(out.rejection.status, 415);
      EXPECT_EQ(out.rejection.text, kUnsupportedContentTypeText);
    }
  }
}

// `type` and `tag_group` are two spellings of one field, and in the array form that field comes
// first, then id and value. The unknown key `comment` is passed over, and the integer 25 is read
// as 25.0.
TEST(DecodeBody, ControlPayloadTakesEitherGroupKey) {
  auto with_type = decode_body<ControlPayload>(kJson, R"({"type":"AO","id":"T1","value":25,"comment":"x"})");
  auto with_group = decode_body<ControlPayload>(kJson, R"({"tag_group":"AO","id":"T1","value":25})");
  auto positional = decode_body<ControlPayload>(kJson, R"(["AO","T1",25])");
  ASSERT_TRUE(with_type) << with_type.rejection.text;
  ASSERT_TRUE(with_group);
  ASSERT_TRUE(positional) << positional.rejection.text;
  const ControlPayload want{"AO", "T1", 25.0};
  EXPECT_EQ(*with_type.value, want);
  EXPECT_EQ(*with_group.value, want);
  EXPECT_EQ(*positional.value, want);
}

// The status shows how far the text got. Bad syntax, trailing text and an empty body stop at 400,
// before the record matters; readable JSON of the wrong shape gives 422. Giving both spellings of
// the group is a duplicate even though their values agree, and a number written as text is not
// converted.
TEST(DecodeBody, RejectsBodiesThatDoNotFit) {
  struct Case {
    std::string body;
    int status;
    std::string want;  // the whole text without the position
  };
  const Case cases[] = {
      {R"({"type":"AO","tag_group":"AO","id":"T1","value":1})", 422, shape("duplicate field `tag_group`")},
      {R"({"tag_group":"AO","id":"T1","value":"25"})", 422,
       shape("value: invalid type: string \"25\", expected f64")},
      {R"({"tag_group":"AO","value":25})", 422, shape("missing field `id`")},
      {R"(["AO","T1"])", 422, shape("invalid length 2, expected struct ControlPayload with 3 elements")},
      {R"("AO")", 422, shape("invalid type: string \"AO\", expected struct ControlPayload")},
      {R"({"tag_group":"AO","id":"T1","value":25,})", 400, std::string(kInvalidJsonText) + ": trailing comma"},
      {R"({"tag_group":"AO","id":"T1","value":25} {})", 400, std::string(kInvalidJsonText) + ": trailing characters"},
      {"", 400, std::string(kInvalidJsonText) + ": EOF while parsing a value"},
  };
  for (const auto& c : cases) {
    auto out = decode_body<ControlPayload>(kJson, c.body);
    ASSERT_FALSE(out) << c.body;
    EXPECT_EQ(out.rejection.status, c.status) << c.body;
    EXPECT_EQ(without_position(out.rejection.text), c.want) << c.body;
  }
}

TEST(DecodeBody, DecodesTheOtherBodyRecords) {
  // Keys must match exactly. `allow_control` and `Port` are unknown here and are ignored, so they
  // neither clash with allowControl nor set the port.
  auto web = decode_body<WebServerStartPayload>(kJson, R"({"allowControl":true,"allow_control":false,"Port":1})");
  ASSERT_TRUE(web);
  EXPECT_FALSE(web.value->port.has_value());
  EXPECT_EQ(web.value->allow_control, true);
  // 65536 is one past the largest 16-bit number, and 8080.0 is refused for its form although its
  // value is whole.
  for (const char* body : {R"({"port":65536})", R"({"port":8080.0})"}) {
    auto bad = decode_body<WebServerStartPayload>(kJson, body);
    ASSERT_FALSE(bad) << body;
    EXPECT_EQ(bad.rejection.status, 422);
  }

  // Both spellings fill user_id. The permissions are kept as a JSON value, without a fixed shape
  // of their own.
  auto user_a = decode_body<UserPayload>(kJson, R"({"userId":"kim","permissions":{"tags":["read"]}})");
  auto user_b = decode_body<UserPayload>(kJson, R"({"user_id":"kim"})");
  ASSERT_TRUE(user_a);
  ASSERT_TRUE(user_b);
  EXPECT_EQ(user_a.value->user_id, "kim");
  EXPECT_EQ(user_b.value->user_id, "kim");
  EXPECT_EQ(*user_a.value->permissions, nlohmann::json::parse(R"({"tags":["read"]})"));
  // The second key is written `userId`, yet the error names `user_id`: the message uses the name
  // of the field, not the spelling that repeated it.
  auto both = decode_body<UserPayload>(kJson, R"({"user_id":"a","userId":"b"})");
  ASSERT_FALSE(both);
  EXPECT_EQ(without_position(both.rejection.text), shape("duplicate field `user_id`"));

  // An empty object is a valid save request. The condition is false only if none of the three
  // fields is set.
  auto schedule = decode_body<ScheduleSavePayload>(kJson, "{}");
  ASSERT_TRUE(schedule);
  EXPECT_FALSE(schedule.value->id || schedule.value->data || schedule.value->enabled);

  auto write = decode_body<TagWritePayload>(kJson, R"({"tagName":"Pump","value":1})");
  ASSERT_TRUE(write);
  EXPECT_EQ(write.value->tag_name, "Pump");
  auto toggle = decode_body<PluginTogglePayload>(kJson, R"({"id":"bacnet","installed":false})");
  ASSERT_TRUE(toggle);
  // The integer 100 is read as 100.0, and the field left out stays empty instead of becoming zero.
  auto bems = decode_body<BemsSettingsPayload>(kJson, R"({"target_power":100})");
  ASSERT_TRUE(bems);
  EXPECT_EQ(bems.value->target_power, 100.0);
  EXPECT_FALSE(bems.value->target_cost.has_value());
  auto path = decode_body<ProjectPathPayload>(kJson, R"({"path":"/p"})");
  ASSERT_TRUE(path);
  EXPECT_EQ(path.value->path, "/p");
  // Unlike the schedule above, this record has a required field, so `enabled` alone is not enough.
  auto redundancy = decode_body<RedundancyConfig>(kJson, R"({"enabled":false})");
  ASSERT_FALSE(redundancy);
  EXPECT_EQ(without_position(redundancy.rejection.text), shape("missing field `role`"));
}

// Keys and values are percent-decoded before they are compared: %61 is "a" and %65 is "e", so
// `%61ll=tru%65` reads as `all=true`. Just the lowercase words true and false are taken. A key
// without a value is refused, and so is a repeated key, even when both values agree. An empty
// query is fine and leaves the field empty.
TEST(DecodeQuery, ReadsFormEncodedPairs) {
  struct Case {
    const char* query;
    std::optional<bool> all;  // nullopt with ok false means a refusal
    bool ok;
    const char* reason;
  };
  const Case cases[] = {
      {"", std::nullopt, true, ""},
      {"all=true", true, true, ""},
      {"all=false&other=1", false, true, ""},
      {"all=1", std::nullopt, false, "all: value is not `true` or `false`"},
      {"all=TRUE", std::nullopt, false, "all: value is not `true` or `false`"},
      {"all", std::nullopt, false, "all: value is not `true` or `false`"},
      {"all=true&all=true", std::nullopt, false, "duplicate field `all`"},
      {"%61ll=tru%65", true, true, ""},
  };
  for (const auto& c : cases) {
    auto out = decode_query<TagListQuery>(c.query);
    // This has to stop the test on a mismatch, because the lines below read the value or the
    // rejection according to c.ok.
    ASSERT_EQ(static_cast<bool>(out), c.ok) << c.query << " " << out.rejection.text;
    if (c.ok) {
      EXPECT_EQ(out.value->all, c.all) << c.query;
    } else {
      EXPECT_EQ(out.rejection.status, 400);
      EXPECT_EQ(out.rejection.text, std::string(kQueryShapeText) + ": " + c.reason) << c.query;
    }
  }
}

TEST(DecodeQuery, ReadsTagHistoryBounds) {
  // A plus sign inside start reads as a space, while `limit=+5` gives 5.
  auto plus = decode_query<TagHistoryQuery>("tag_ids=T1,T2&start=2024-01-01+00:00:00&limit=+5&end=");
  ASSERT_TRUE(plus) << plus.rejection.text;
  EXPECT_EQ(plus.value->tag_ids, "T1,T2");
  EXPECT_EQ(plus.value->start, "2024-01-01 00:00:00");
  EXPECT_EQ(plus.value->end, "");  // present with the empty text
  EXPECT_EQ(plus.value->limit, 5u);

  struct Case {
    const char* query;
    const char* reason;
  };
  // Numbers are not trimmed: a space written as %20 before or after the digits is an invalid
  // digit. A lone plus is one too, while the empty text has a message of its own.
  // 18446744073709551616 is 2 to the power 64, one more than a u64 can hold.
  const Case cases[] = {
      {"start=x", "missing field `tag_ids`"},
      {"tag_ids=T1&limit=-5", "limit: invalid digit in number"},
      {"tag_ids=T1&limit=", "limit: cannot read a number from the empty text"},
      {"tag_ids=T1&limit=5%20", "limit: invalid digit in number"},
      {"tag_ids=T1&limit=%205", "limit: invalid digit in number"},
      {"tag_ids=T1&limit=+", "limit: invalid digit in number"},
      {"tag_ids=T1&limit=18446744073709551616", "limit: number too large for u64"},
  };
  for (const auto& c : cases) {
    auto out = decode_query<TagHistoryQuery>(c.query);
    ASSERT_FALSE(out) << c.query;
    EXPECT_EQ(out.rejection.status, 400);
    EXPECT_EQ(out.rejection.text, std::string(kQueryShapeText) + ": " + c.reason) << c.query;
  }

  // For deleting, the ids are optional, whereas the history query above refuses to go without
  // them. A caller has to handle the empty case itself.
  auto no_ids = decode_query<TagHistoryDeleteQuery>("");
  ASSERT_TRUE(no_ids);
  EXPECT_FALSE(no_ids.value->tag_ids.has_value());
  // %2F is decoded as well, so the name arrives with a real slash in it.
  auto file = decode_query<ProjectFileQuery>("name=a%2Fb.json");
  ASSERT_TRUE(file);
  EXPECT_EQ(file.value->name, "a/b.json");
}

}  // namespace
}  // namespace tavrix::database::records
