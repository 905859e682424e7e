#include "devices/rest/sse_values.h"

#include <gtest/gtest.h>

#include <map>

#include "devices/rest/rest_text.h"

namespace tavrix::devices::rest {
namespace {

std::map<std::string, double> sorted(const ValueMap& m) { return {m.begin(), m.end()}; }

TEST(ExtractSseValues, ReadsEveryLayout) {
  struct Case {
    const char* payload;
    std::map<std::string, double> want;
  };
  const Case cases[] = {
      // lists of point objects
      {R"([{"address":"40001","value":"12.5"}])", {{"40001", 12.5}}},
      {R"([{"address":"40001","value":"abc"}])", {{"40001", 0}}},
      {R"([{"address":"40001","value":true}])", {{"40001", 1}}},
      {R"([{"address":"40001"}])", {}},
      {R"([{"address":5,"key":"T1","value":1}])", {}},  // a non-text address does not fall back
      {R"([{"key":"T1","value":2}])", {{"T1", 2}}},
      {R"([{"values":{"T1":1,"T2":null},"address":"A","value":9}])", {{"T1", 1}, {"T2", 0}}},
      {R"([3,"x",{"address":"A","value":" 4"}])", {{"A", 0}}},  // blanks make a text no number
      {R"([{"address":"A","value":"inf"},{"address":"B","value":"1e3"}])", {{"A", 0}, {"B", 1000}}},
      // groups, collections, flat objects
      {R"({"AI":{"T1":{"value":3},"T3":5},"BI":{"T2":{"value":false}}})", {{"T1", 3}, {"T2", 0}}},
      {R"({"data":[],"points":[{"address":"T1","value":1}]})", {}},
      {R"({"tags":{"T1":"x","T2":"4"}})", {{"T2", 4}}},
      {R"({"tags":{"T1":1},"data":{"T2":2},"points":[{"key":"T3","value":3}],"results":{"T4":4}})",
       {{"T1", 1}, {"T2", 2}, {"T3", 3}}},
      {R"({"T1":7,"T2":"n/a","T3":null})", {{"T1", 7}}},
      {R"({"ts":1700000000,"T1":5})", {{"ts", 1700000000}, {"T1", 5}}},
      {R"({"values":[1,2]})", {}},
      {R"([{"address":"A","value":1},{"key":"A","value":2}])", {{"A", 2}}},  // the later value wins
      {R"("text")", {}},
      {"42", {}},
      {"null", {}},
  };
  for (const auto& c : cases) {
    auto got = extract_sse_values(std::string_view(c.payload));
    ASSERT_TRUE(got) << c.payload << ": " << got.error();
    EXPECT_EQ(sorted(*got), c.want) << c.payload;
  }
}

TEST(ExtractSseValues, TextThatIsNotJsonIsAnError) {
  for (const char* payload : {"{", "not json", "[1,]"}) {
    auto got = extract_sse_values(std::string_view(payload));
    ASSERT_FALSE(got) << payload;
    EXPECT_NE(got.error().find("parse error"), std::string::npos) << got.error();
  }
  auto deep = extract_sse_values(std::string_view(std::string(100000, '[')));
  EXPECT_FALSE(deep);
}

// A number beyond the double range is refused like any other bad payload: the stream goes on
// with the next message instead of the exception escaping through the transfer's callback.
TEST(ExtractSseValues, NumberBeyondDoubleRangeIsAnErrorNotAnException) {
  for (const char* payload : {"{\"T1\":1e400}", "1e30001", "[{\"address\":\"A\",\"value\":-1e999}]"}) {
    Result<ValueMap> got = make_error("not run");
    EXPECT_NO_THROW(got = extract_sse_values(std::string_view(payload))) << payload;
    ASSERT_FALSE(got) << payload;
    EXPECT_NE(got.error().find("number overflow"), std::string::npos) << got.error();
  }
  EXPECT_FALSE(parse_peer_json("[1e400]"));  // the tag discovery's reply likewise
}

}  // namespace
}  // namespace tavrix::devices::rest
