/*
 * Pins down the text rules the historian shares between recording and retention. Intervals, tag
 * entries, row times and model names all arrive as plain text, and each rule decides what happens
 * to text of the wrong form: a fixed fallback or a refusal. Names matter most, since the same name
 * is used to write a day file and later to recognise it for removal.
 */
#include <gtest/gtest.h>

#include "engines/historian/history_rules.h"

namespace tavrix::engines::historian {
namespace {

TEST(ParseIntervalSecs, NamedTextsDigitsAndEverythingElse) {
  // Apart from the named texts, the whole text must be digits with at most one leading plus.
  // Anything else gives 300 seconds, while "0" is a valid zero.
  const struct {
    const char* text;
    std::uint64_t want;
  } cases[] = {
      {"5분", 300},    {"10분", 600},  {"15분", 900},  {"30분", 1800}, {"1시간", 3600}, {"1일", 86400},
      {"15 분", 300},  // a blank before the unit is not the named text
      {"120", 120},   {"+60", 60},    {"0", 0},       {"45", 45},
      {"1.5", 300},   {"-5", 300},    {"", 300},      {"+", 300},     {" 5", 300},     {"5s", 300},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", 300},  // one beyond 64 bits
  };
  for (const auto& c : cases) EXPECT_EQ(parse_interval_secs(c.text), c.want) << '"' << c.text << '"';
}

TEST(TagKey, IsEverythingAfterTheFirstColon) {
  EXPECT_EQ(tag_key_of("AI:tag_1"), "tag_1");
  EXPECT_EQ(tag_key_of("a:b:c"), "b:c");
  EXPECT_EQ(tag_key_of("tag_7"), "tag_7");
  // Nothing after the colon gives an empty key, not the whole text.
  EXPECT_EQ(tag_key_of("x:"), "");
}

TEST(MonthTable, FollowsTheRowTime) {
  EXPECT_EQ(month_table_name("2024-05-31 23:59:59"), "tag_history_2024_05");
  EXPECT_EQ(month_table_name("2024-06"), "tag_history_2024_06");
  // A month without its leading zero does not fit the form and falls back to a fixed table.
  EXPECT_EQ(month_table_name("2024-6"), "tag_history_1970_01");
}

TEST(ModelName, OnlyNamesThatStayInTheFolderServeAsFileNames) {
  for (const char* ok : {"Boiler", "보일러 1", "a.b", "...x"}) EXPECT_TRUE(is_safe_model_name(ok)) << ok;
  // The length 3 is given because a plain literal would end at the zero byte and test only "a".
  for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../x"),
                          std::string("a/b"), std::string("a\\b"), std::string("a\0b", 3)})
    EXPECT_FALSE(is_safe_model_name(bad)) << bad;
}

TEST(DayFileName, MatchesOnlyTheModelsOwnFiles) {
  EXPECT_EQ(day_file_name("Boiler", "2024-05-01"), "Boiler_2024-05-01.csv");
  EXPECT_TRUE(is_day_file_of("Boiler_2024-05-01.csv", "Boiler"));
  EXPECT_TRUE(is_day_file_of("a_b_2024-05-01.csv", "a_b"));
  // A common prefix is not enough: the model name, the date's digits and the ending must all match
  // exactly.
  for (const char* other : {"Boiler2_2024-05-01.csv", "Boile_2024-05-01.csv", "Boiler_2024-5-01.csv",
                            "Boiler_2024-05-01.csv.bak", "Boiler_2024-05-0x.csv", "notes.txt", "B_2024-05-01.csv"})
    EXPECT_FALSE(is_day_file_of(other, "Boiler")) << other;
}

}  // namespace
}  // namespace tavrix::engines::historian
