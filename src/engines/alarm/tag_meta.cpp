/*
 * Maps what a rule calls a tag to its cache key, and a raw value to the one compared.
 * load_tag_meta() builds both maps of the index in one walk over the tags table; resolve_tag_key()
 * then searches the names and engineering_value() applies the metadata. Names pass through the
 * same two normalizers when stored and when looked up, so a change to either affects both sides.
 */
#include "engines/alarm/tag_meta.h"

#include <cmath>
#include <limits>

#include <sqlite3.h>

#include "core/expr/tag_expr.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/swappable_pool.h"

namespace tavrix::engines::alarm {

namespace {

// The code points with Unicode's White_Space property; the zero width space U+200B is not among
// them.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Needs a complete, valid sequence of n bytes at i. The mask strips the length bits of the lead
// byte: for E3 80 80, n is 3, 0xE3 & 0x0F gives 3, and two shifts by 6 give U+3000.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (n == 1) return b(0);
  char32_t c = b(0) & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (b(k) & 0x3F);
  return c;
}

std::size_t length_at(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : core::utf8_sequence_length(s, i);
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  if (!core::is_valid_utf8(text)) return core::trim(text);
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t n = length_at(text, begin);
    if (!is_white_space(decode_at(text, begin, n))) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so that a character is
    // tested and cut whole.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    if (!is_white_space(decode_at(text, start, end - start))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string without_blanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

Result<TagMetaIndex> load_tag_meta(const database::SwappableDbPool& pool) {
  auto guard = pool.read_pool();
  if (!guard.pool().valid()) return make_error("no database is open");
  auto conn = guard.pool().acquire();
  if (!conn) return make_error(conn.error());
  TagMetaIndex index;
  auto walked = (*conn)->for_each_row(kTagMetaSql, {}, [&](const database::Statement& st) {
    if (st.column_type(0) != SQLITE_TEXT) return;  // an id that is not text names no tag
    std::string id(st.text_view(0));
    TagMeta meta;
    const int scale_type = st.column_type(2);
    // A scale of another type, such as NULL, leaves the default 1.0.
    if (scale_type == SQLITE_FLOAT || scale_type == SQLITE_INTEGER) meta.scale = st.real(2);
    if (st.column_type(3) == SQLITE_TEXT) meta.read_expr = std::string(st.text_view(3));
    if (st.column_type(1) == SQLITE_TEXT) {
      const std::string_view name = st.text_view(1);
      const std::string_view trimmed = trim_white_space(name);
      if (!trimmed.empty()) {
        // Each name is stored in two forms: " Pump 1 " gives "Pump 1" and "Pump1". When two tags
        // share a form, the later row wins.
        index.tag_ids_by_name.insert_or_assign(std::string(trimmed), id);
        index.tag_ids_by_name.insert_or_assign(without_blanks(name), id);
      }
    }
    // Comes last because it moves id, which the name entries above still copy.
    index.tag_meta.insert_or_assign(std::move(id), std::move(meta));
  });
  if (!walked) return make_error(walked.error());
  return index;
}

// The result refers to tag_name or to a string inside index, so it is valid only while both live
// and the index is not reloaded.
const std::string& resolve_tag_key(const std::string& tag_name, const core::TagCache::Map& snapshot,
                                   const TagMetaIndex& index) {
  if (snapshot.count(tag_name) > 0) return tag_name;
  const auto& by_name = index.tag_ids_by_name;
  if (by_name.empty()) return tag_name;
  if (auto it = by_name.find(std::string(trim_white_space(tag_name))); it != by_name.end()) return it->second;
  if (auto it = by_name.find(without_blanks(tag_name)); it != by_name.end()) return it->second;
  return tag_name;
}

double engineering_value(double raw, const TagMeta* meta) {
  if (meta == nullptr) return raw;
  if (meta->read_expr) {
    const std::string result = core::expr::apply_read_expr(core::shortest_decimal(raw), meta->read_expr);
    // A result that is not a number falls back to the raw value, without the scale.
    return core::parse_f64(result).value_or(raw);
  }
  const double s = meta->scale;
  // A scale of 0 counts as none, so it does not turn each value into 0; raw 250 with scale 0.5
  // gives 125.
  if (s != 0.0 && std::fabs(s - 1.0) > std::numeric_limits<double>::epsilon()) return raw * s;
  return raw;
}

}  // namespace tavrix::engines::alarm
