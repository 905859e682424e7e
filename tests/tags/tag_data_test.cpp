/*
 * Checks the low-level pieces that turn tag rows into JSON: string escaping, UTF-8 validation,
 * upper-casing and the column table that drives the readers and writers. The fixture tests compare
 * that table with the live schema, then read rows with badly typed columns both as records and
 * through the list route. The two paths must give the same JSON.
 */
#include "tags/tag_data.h"

#include <algorithm>

#include "tags/tag_columns.h"
#include "tags/tag_csv_backup.h"

#include "tags/tags_fixture.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

using nlohmann::json;

TEST(TagJsonText, EscapesLikeACompactWriter) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\s/", R"("q\"b\\s/")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"한글 °C", "\"한글 °C\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.in);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(json::parse(out), c.in);
  }
}

TEST(TagJsonText, Utf8AndUpperCase) {
  EXPECT_TRUE(is_valid_utf8("abc 한글 \xF0\x9F\x98\x80"));
  // In order: an overlong encoding, a surrogate, a cut-off sequence, a byte that never occurs in
  // UTF-8, and a code point above U+10FFFF.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\xFF", "\xF4\x90\x80\x80"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  EXPECT_EQ(upper_case("av"), "AV");
  EXPECT_EQ(upper_case("aV1_x"), "AV1_X");
  EXPECT_EQ(upper_case("ä"), "Ä");
}

class TagRowReading : public TagsTest {};

// Every reader and writer is generated from the column table, so the table must be the schema.
TEST_F(TagRowReading, TheColumnTableIsTheSchema) {
  // Ordering by cid gives the columns as declared, so the comparison below covers their order as
  // well as their names.
  auto rows = pool_.query("SELECT name FROM pragma_table_info('tags') ORDER BY cid");
  ASSERT_TRUE(rows.ok()) << rows.error();
  std::vector<std::string> schema, table;
  for (const auto& row : *rows) schema.push_back(std::get<std::string>(row.at(0)));
  for (const auto& column : tag_columns()) table.emplace_back(column.name);
  EXPECT_EQ(table, schema);

  // A csv_field of 0 keeps a column out of the CSV file. The others must number 1 to the count of
  // header fields, with no gap or duplicate; sorting lets entry i be checked against i + 1.
  std::vector<int> csv;
  for (const auto& column : tag_columns())
    if (column.csv_field != 0) csv.push_back(column.csv_field);
  std::sort(csv.begin(), csv.end());
  const auto header_fields = std::count(kCsvHeader.begin(), kCsvHeader.end(), ',') + 1;
  ASSERT_EQ(static_cast<std::ptrdiff_t>(csv.size()), header_fields);
  for (std::size_t i = 0; i < csv.size(); ++i) EXPECT_EQ(csv[i], static_cast<int>(i) + 1);
}

TEST_F(TagRowReading, ColumnsThatDoNotReadAsTheirTypeTakeDefaults) {
  // Row A has a value of the wrong kind in each typed column, and row B has proper ones. The
  // fallbacks differ: mobile_expose becomes true, while ai_anomaly becomes false.
  exec("INSERT INTO tags (id, name, type, mobile_expose, scale, deadband, value, ai_anomaly, unit) VALUES "
       "('A', 'a', 'AV', 'yes', 'big', 'x', X'00', 'no', 'kW'), "
       "('B', 'b', 'AV', 0, 2, 0.5, '1.5', 1, NULL)");
  // X'41' has the same byte as 'A', but SQLite treats a blob and a text as different keys, so this
  // is a third row and not a conflict.
  pool_.execute("INSERT INTO tags (id, name, type) VALUES (X'41', 'blob id', 'AV')").value();
  auto a = stored("A");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->mobile_expose);
  EXPECT_EQ(a->scale, 1.0);
  EXPECT_EQ(a->deadband, 0.0);
  EXPECT_EQ(a->value, std::nullopt) << "a blob is not text";
  EXPECT_FALSE(a->ai_anomaly);
  EXPECT_EQ(a->unit, "kW");
  auto b = stored("B");
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->mobile_expose);
  EXPECT_EQ(b->scale, 2.0);
  EXPECT_EQ(b->deadband, 0.5);
  EXPECT_TRUE(b->ai_anomaly);
  EXPECT_EQ(b->unit, std::nullopt);

  // The streaming writer and the record agree, and a row without a text id is left out.
  auto listed = request("GET", "/api/tags?all=true").json();
  EXPECT_EQ(listed["AV"].size(), 2u);
  EXPECT_EQ(listed["AV"]["A"], to_json(*a));
  EXPECT_EQ(listed["AV"]["B"], to_json(*b));
}

}  // namespace
}  // namespace tavrix::tags::testing
