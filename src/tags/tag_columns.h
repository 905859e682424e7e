// The one description of the `tags` columns. The select list, the row reader, the JSON form,
// the insert-or-update statement and its binds, the CSV copy and the two request decoders of
// the tag routes are all generated from this table; a new column is one more line here.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "tags/tag_data.h"

namespace tavrix::tags {

// Which member values of a request a column takes; anything else falls back to the default.
enum class Accepts : std::uint8_t {
  kNothing,         // not read from this request
  kText,            // a text, unchanged
  kValueText,       // a text unchanged; a number as its decimal text; true/false as "1"/"0"
  kTextOrDecimal,   // a text unchanged; a number as its decimal text
  kTextOrWhole,     // a text unchanged; a whole number as its signed decimal text
  kNumber,          // a number
  kNumberOrText,    // a number; a text that reads as a number
  kBool,            // a boolean
  kBoolOrFlagText,  // a boolean; the texts "true" and "1" as true, any other text as false
};

// The value a column takes when no key is present or its member is not accepted.
struct TheId {};  // the element's id (POST's name)
using InputDefault = std::variant<std::monostate /* NULL */, const char*, TheId, bool, double>;

// How one request fills a column: the first key that the object has as a member decides, even
// when its value is not accepted.
struct InputRule {
  Accepts accepts = Accepts::kNothing;
  std::string_view first_key;
  std::string_view second_key;  // empty: one key only
  InputDefault fallback;
};

using TagMember = std::variant<std::string TagData::*, std::optional<std::string> TagData::*, bool TagData::*,
                               double TagData::*>;

struct TagColumn {
  std::string_view name;  // column and JSON member name
  TagMember member;
  // Written by the insert-or-update of both routes (`comment` is not: a row keeps its own).
  bool written = true;
  InputRule post;  // an element of POST /api/tags
  InputRule put;   // the body of PUT /api/tags/{tag_key} (the id comes from the path)
  int csv_field = 0;  // 1-based field of tags_backup.csv; 0: not in the file
};

// In table order: the select list reads them in this order, so a column's index is its place.
std::span<const TagColumn> tag_columns();
// The place of the column named `name` in tag_columns(); the table's size when none is.
std::size_t tag_column_index(std::string_view name);

// The visitor of a TagColumn's member: one lambda per member type.
template <class... F>
struct MemberVisitor : F... {
  using F::operator()...;
};
template <class... F>
MemberVisitor(F...) -> MemberVisitor<F...>;

// "SELECT id, name, ... FROM tags".
const std::string& select_tag_columns_sql();
// "INSERT INTO tags (written columns) VALUES (?, ...) ON CONFLICT(id) DO UPDATE SET ...".
const std::string& upsert_tag_sql();

}  // namespace tavrix::tags
