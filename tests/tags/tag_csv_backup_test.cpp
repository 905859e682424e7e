/*
 * Checks the CSV copy of the tags table: its quoting, its exact bytes, when it is written and when
 * it is not. Changes made through the tag routes ask for a copy, while the plain SQL used for
 * setup does not, so a test that needs new rows in the file must follow them with a request.
 * Copies wait out a delay first, and one test replaces the clock to examine that delay.
 */
#include "tags/tag_csv_backup.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "tags/tags_fixture.h"
#include "testing/file_text.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using nlohmann::json;

// The byte order mark comes before the column names, once per file. An empty table still produces
// this much.
std::string header() { return cat(kCsvBom, kCsvHeader, "\n"); }

TEST(CsvQuoteField, QuotesOnlyCommaQuoteAndLineFeed) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A quote inside a field is doubled and the field is wrapped, so say "hi" becomes "say ""hi""".
  // A lone carriage return does not cause quoting.
  const Case cases[] = {
      {"plain", "plain"}, {"", ""},           {"a,b", "\"a,b\""},         {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},       {"cr\ronly", "cr\ronly"}, {"한글", "한글"},
  };
  for (const auto& c : cases) EXPECT_EQ(csv_quote_field(c.in), c.out) << c.in;
}

class TagCsvBackup : public TagsTest {};

TEST_F(TagCsvBackup, FileBytesFollowTheTable) {
  auto created = request("POST", "/api/tags", R"([{"key":"T1","name":"Pump","type":"AV"}])");
  ASSERT_EQ(created.json()["count"], 1);
  EXPECT_EQ(backup_csv(), cat(header(), "T1,Pump,AV,,0,,,1,\n"));

  // T2 holds a comma, quotes and a line feed to force quoting. T3 has NULL columns and T4 empty
  // strings, and both come out as empty fields, except that a NULL scale is written as its
  // default, 1.
  exec("INSERT INTO tags (id, name, type, address, value, range_min, range_max, scale, description, comment) "
       "VALUES ('T2', 'Fan, north', 'BO', '40001', 'say \"on\"', '0', '100', 0.5, 'line\nbreak', 'not in file'), "
       "('T3', 'n', 'AI', NULL, NULL, NULL, NULL, NULL, NULL, NULL), ('T4', 'w', 'AI', '', '', '', '', 2.0, '', '')");
  // This request is what asks for a new copy; the rows inserted just above are picked up because
  // the whole table is written again.
  request("PUT", "/api/tags/T1", R"({"name":"Pump","type":"AV","value":"25"})");
  EXPECT_EQ(backup_csv(), cat(header(), "T1,Pump,AV,,25,,,1,\n"
                                     "T2,\"Fan, north\",BO,40001,\"say \"\"on\"\"\",0,100,0.5,\"line\nbreak\"\n"
                                     "T3,n,AI,,,,,1,\n"
                                     "T4,w,AI,,,,,2,\n"));
  auto dir = home_.documents() / "Tavrix" / "data";
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "tags_backup.csv") << "no temporary file is left behind";
}

TEST_F(TagCsvBackup, ABurstEndsWithTheLastTable) {
  for (int i = 0; i < 5; ++i)
    request("POST", "/api/tags", json::array({{{"key", cat("T", std::to_string(i))}, {"name", "n"}}}).dump());
  EXPECT_EQ(backup_csv(), cat(header(),
                              "T0,n,AV,,0,,,1,\nT1,n,AV,,0,,,1,\nT2,n,AV,,0,,,1,\nT3,n,AV,,0,,,1,\nT4,n,AV,,0,,,1,\n"));
}

// The copy is taken once the delay has passed on the writer's clock, and changes made while it
// waits are in it.
TEST_F(TagCsvBackup, TheCopyWaitsOutItsDelayOnItsClock) {
  // Declared before backup, whose clock holds a reference to it, so it outlives the writer. It is
  // atomic so that the clock may be read from another thread.
  std::atomic<std::int64_t> elapsed_ms{0};
  tags::TagCsvBackup backup(kCsvBackupDelay, [&] {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(elapsed_ms.load()));
  });
  const auto file = home_.documents() / "Tavrix" / "data" / kCsvFileName;
  exec("INSERT INTO tags (id, name, type) VALUES ('T1', 'a', 'AV')");
  backup.schedule(shared_);
  // One millisecond short of the delay: the second schedule() must neither write early nor lose
  // T2.
  elapsed_ms = kCsvBackupDelay.count() - 1;
  exec("INSERT INTO tags (id, name, type) VALUES ('T2', 'b', 'AV')");
  backup.schedule(shared_);
  EXPECT_FALSE(std::filesystem::exists(file)) << "written before its delay";
  elapsed_ms = kCsvBackupDelay.count();
  backup.flush();
  EXPECT_EQ(tavrix::testing::file_text(file), cat(header(), "T1,a,AV,,,,,1,\nT2,b,AV,,,,,1,\n"));
}

TEST_F(TagCsvBackup, ValueWritesDoNotRewriteIt) {
  request("POST", "/api/tags", R"([{"key":"T1"}])");
  auto csv = backup_csv();
  ASSERT_TRUE(csv);
  // A value written elsewhere (control path, intake) does not ask for a copy.
  exec("UPDATE tags SET value = '9' WHERE id = 'T1'");
  // The file still shows the value from before the UPDATE, because nothing has scheduled a copy
  // since.
  EXPECT_EQ(backup_csv(), csv);
}

TEST_F(TagCsvBackup, NoDocumentsFolderWritesNothing) {
  exec("INSERT INTO tags (id, name, type) VALUES ('T1', 'n', 'AV')");
  ::unsetenv("HOME");
  // Having nowhere to write counts as success, not as an error, and tags_csv_path() is empty in
  // that case.
  EXPECT_TRUE(write_tags_csv_backup(shared_).ok());
  EXPECT_FALSE(std::filesystem::exists(home_.documents() / "Tavrix" / "data" / "tags_backup.csv"));
  EXPECT_FALSE(tags_csv_path());
}

}  // namespace
}  // namespace tavrix::tags::testing
