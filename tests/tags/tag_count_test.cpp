/*
 * Checks the tag count route and the tag write route through HTTP requests against the fixture's
 * database. The count must come from the tags table and must report a failed query as an error.
 * The write route only logs the request and leaves the stored value alone.
 */
#include <gtest/gtest.h>

#include "core/logging.h"
#include "tags/tag_routes.h"
#include "tags_fixture.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

class TagCountAndWrite : public TagsTest {
 protected:
  // Ids and names differ (id0 and T0), so the write test can address a tag by name and look up its
  // row by id.
  void insert_tags(int n) {
    for (int i = 0; i < n; ++i)
      exec("INSERT INTO tags (id, name, type, value) VALUES (?, ?, 'AI', '5')",
           {cat("id", std::to_string(i)), cat("T", std::to_string(i))});
  }
};

TEST_F(TagCountAndWrite, CountsTheTagsTable) {
  EXPECT_EQ(request("GET", "/api/tags/count").body, R"({"count":0,"status":"success"})");
  insert_tags(125);
  EXPECT_EQ(request("GET", "/api/tags/count").body, R"({"count":125,"status":"success"})");
}

TEST_F(TagCountAndWrite, AFailedCountIsAnErrorNotZero) {
  exec("DROP TABLE tags");
  core::LogCapture capture;
  // The reply carries a fixed message, and SQLite's own text goes only to the log, which the next
  // check reads.
  EXPECT_EQ(request("GET", "/api/tags/count").json(), (nlohmann::json{{"status", "error"}, {"message", kTagCountFailed}}));
  EXPECT_TRUE(capture.contains("no such table: tags")) << capture.text();
}

TEST_F(TagCountAndWrite, TagWriteOnlyPrintsItsLine) {
  insert_tags(1);
  core::LogCapture capture;
  EXPECT_EQ(request("POST", "/api/tags/write", R"({"tagName": "T0", "value": 1})").body, R"({"status":"success"})");
  // Both spellings, tagName and tag_name, are accepted.
  EXPECT_EQ(request("POST", "/api/tags/write", R"({"tag_name": "T0", "value": 0.5})").status, 200);
  EXPECT_TRUE(capture.contains("[API] write_tag T0 = 1\n")) << capture.text();
  EXPECT_TRUE(capture.contains("[API] write_tag T0 = 0.5\n")) << capture.text();
  auto rows = pool_.query("SELECT value FROM tags WHERE id = 'id0'");
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(std::get<std::string>(rows->front().front()), "5");
}

}  // namespace
}  // namespace tavrix::tags::testing
