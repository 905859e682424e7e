#include "tags/rtu_ingest.h"

#include <gtest/gtest.h>

#include "tags/rtu_blocks.h"
#include "tags_fixture.h"

namespace tavrix::tags {
namespace {

class RtuIngestRoute : public testing::TagsTest {
 protected:
  void SetUp() override {
    TagsTest::SetUp();
    register_rtu_routes(*router_, shared_);
    for (const char* id : {"T1", "T2", "T3", "T4", "T5"}) {
      exec("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AI', 'old')", {std::string(id), std::string(id)});
    }
  }
  std::string value(const std::string& id) {
    auto rows = pool_.query("SELECT value FROM tags WHERE id = ?", {id});
    return std::get<std::string>(rows.value().at(0).at(0));
  }
};

TEST_F(RtuIngestRoute, StoresEachValueAsText) {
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
  EXPECT_EQ(count("SELECT count(*) FROM tags"), 5);
  EXPECT_FALSE(cache_.get("T1").has_value());  // the producers update TagCache themselves
}

TEST_F(RtuIngestRoute, OtherShapesStoreNothingAndStillSucceed) {
  for (const char* body : {R"({"tags":[]})", R"({"values":[{"key":"T1","value":"1"}]})",
                           R"([{"key":"T1","value":"1"}])", R"({"tags":{"key":"T1"}})"}) {
    auto reply = dispatch(http::Method::kPost, "/api/rtu-ingest", std::string(body));
    EXPECT_EQ(reply.status, 200) << body;
    EXPECT_EQ(nlohmann::json::parse(reply.body)["status"], "success") << body;
  }
  EXPECT_EQ(value("T1"), "old");
  auto refused = dispatch(http::Method::kPost, "/api/rtu-ingest", std::string("{tags"));
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(dispatch(http::Method::kPost, "/api/rtu-ingest", std::string("{}"), "text/plain").status, 415);
}

TEST(IngestValueText, FollowsTheUpsertRule) {
  EXPECT_EQ(ingest_value_text(12.5), "12.5");
  EXPECT_EQ(ingest_value_text(25), "25");
  EXPECT_EQ(ingest_value_text(-0.001), "-0.001");
  EXPECT_EQ(ingest_value_text(false), "0");
  EXPECT_EQ(ingest_value_text(nlohmann::json::array()), "0");
  EXPECT_EQ(ingest_value_text("abc"), "abc");
}

}  // namespace
}  // namespace tavrix::tags
