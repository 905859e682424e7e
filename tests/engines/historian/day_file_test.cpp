/*
 * Checks how history rows become CSV text and reach the disk: csv_record turns a list of fields
 * into one line, and append_day_rows adds such lines to a file, with the header first when it
 * starts the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engines/historian/day_file.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::engines::historian {
namespace {

using tavrix::testing::file_text;

TEST(CsvRecord, QuotesOnlyFieldsThatNeedIt) {
  // Blanks and non-ASCII text need no quotes.
  EXPECT_EQ(csv_record({"a", "b c", "보일러"}), "a,b c,보일러\n");
  // A comma, quote, line feed or carriage return does, and a quote inside is doubled. An empty
  // field stays empty.
  EXPECT_EQ(csv_record({"x,y", "say \"hi\"", "l1\nl2", "cr\r", ""}), "\"x,y\",\"say \"\"hi\"\"\",\"l1\nl2\",\"cr\r\",\n");
}

TEST(DayFile, HeaderOnlyWhenTheFileIsNewAndRowsAreAppended) {
  tavrix::testing::TempDir dir;
  const auto file = dir.path() / "M_2024-05-01.csv";
  ASSERT_TRUE(append_day_rows(file, {{"2024-05-01 00:00:00", "t1", "Temp, inlet", "25"}}).ok());
  ASSERT_TRUE(append_day_rows(file, {{"2024-05-01 00:00:01", "t1", "Temp, inlet", "0.1"}}).ok());
  EXPECT_EQ(file_text(file),
            "Time,TagID,TagName,Value\n"
            "2024-05-01 00:00:00,t1,\"Temp, inlet\",25\n"
            "2024-05-01 00:00:01,t1,\"Temp, inlet\",0.1\n");
  // Deleted during the day: the next write starts it again with its header.
  std::filesystem::remove(file);
  ASSERT_TRUE(append_day_rows(file, {{"2024-05-01 00:00:02", "t1", "n", "1"}}).ok());
  EXPECT_EQ(file_text(file), "Time,TagID,TagName,Value\n2024-05-01 00:00:02,t1,n,1\n");
}

TEST(DayFile, MissingFolderIsAnError) {
  tavrix::testing::TempDir dir;
  // The parent folder is not created on the way; the error names the file that could not be
  // written.
  auto appended = append_day_rows(dir.path() / "nope" / "M_2024-05-01.csv", {{"t", "a", "b", "1"}});
  ASSERT_FALSE(appended.ok());
  EXPECT_NE(appended.error().find("M_2024-05-01.csv"), std::string::npos);
}

}  // namespace
}  // namespace tavrix::engines::historian
