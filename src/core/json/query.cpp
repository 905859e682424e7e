/*
 * Turns a query string into a record described by a RecordDesc, and supplies the text readers for
 * string, bool and unsigned 64-bit values. decode_query_record cuts the string at each "&",
 * decodes key and value, looks the field up by key and hands the value to that field's read_text.
 * A bit mask of the fields seen catches duplicates and, at the end, missing ones. The first
 * failure ends the decoding, and fields read before it stay written in the record.
 */
#include <cstdint>
#include <string>

#include "core/json/query.h"
#include "core/text.h"

namespace tavrix::core::json {
namespace {

// application/x-www-form-urlencoded: "+" is a blank, %XX a byte; a broken escape stays as it is.
std::string form_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '+') {
      // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, the letter A, while the
      // "%" of a final "%4" is copied as it stands.
      out.push_back(' ');
    } else if (c == '%' && i + 2 < s.size() && hex_digit_value(s[i + 1]) >= 0 && hex_digit_value(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_digit_value(s[i + 1]) * 16 + hex_digit_value(s[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool Codec<std::string>::read_text(std::string_view text, std::string& out, std::string&) {
  out.assign(text);
  return true;
}

bool Codec<bool>::read_text(std::string_view text, bool& out, std::string& reason) {
  if (text == "true") {
    out = true;
    return true;
  }
  if (text == "false") {
    out = false;
    return true;
  }
  reason = "value is not `true` or `false`";
  return false;
}

bool Codec<std::uint64_t>::read_text(std::string_view text, std::uint64_t& out, std::string& reason) {
  if (text.empty()) {
    reason = "cannot read a number from the empty text";
    return false;
  }
  std::string_view digits = text;
  if (digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) {
    reason = "invalid digit in number";
    return false;
  }
  std::uint64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      reason = "invalid digit in number";
      return false;
    }
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Checked before multiplying, so v * 10 + d cannot wrap. With v at 1844674407370955161, a 5
    // still fits and gives UINT64_MAX, while a 6 is refused.
    if (v > (UINT64_MAX - d) / 10) {
      reason = "number too large for u64";
      return false;
    }
    v = v * 10 + d;
  }
  // Written only once the whole text has passed, so a failure leaves `out` as it was.
  out = v;
  return true;
}

std::optional<QueryError> decode_query_record(std::string_view raw_query, const RecordDesc& desc,
                                              void* record) {
  const std::size_t count = desc.fields.size();
  // One bit for each field index, so a record decoded here may declare at most 64 fields.
  std::uint64_t seen = 0;
  while (!raw_query.empty()) {
    const std::size_t amp = raw_query.find('&');
    const std::string_view pair = raw_query.substr(0, amp);
    raw_query = amp == std::string_view::npos ? std::string_view{} : raw_query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string key = form_decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string{} : form_decode(pair.substr(eq + 1));
    const std::size_t index = desc.index_of(key);
    if (index == count) continue;  // undeclared keys are skipped
    const FieldDesc& f = desc.fields[index];
    if (seen & (std::uint64_t{1} << index)) return QueryError{"", "duplicate field `" + std::string(f.key) + "`"};
    seen |= std::uint64_t{1} << index;
    std::string reason;
    if (!f.read_text) return QueryError{key, "this field cannot be given in a query string"};
    if (!f.read_text(value, record, reason)) {
      // A "+" before a number is its sign ("limit=+5" is 5), though elsewhere it is a blank.
      const std::string_view raw_value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
      // The retry's reason is dropped, so the error describes the value as first decoded. For
      // "limit=+5" the first try sees " 5" and fails on the blank, and the second reads "+5".
      std::string ignored;
      if (raw_value.empty() || raw_value[0] != '+' ||
          !f.read_text("+" + form_decode(raw_value.substr(1)), record, ignored))
        return QueryError{key, reason};
    }
  }
  if (const std::size_t missing = desc.first_missing(seen); missing < count)
    return QueryError{"", "missing field `" + std::string(desc.fields[missing].key) + "`"};
  return std::nullopt;
}

}  // namespace tavrix::core::json
