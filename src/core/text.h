// Byte-level text helpers shared by every folder: ASCII white space and case, hex digits and
// UTF-8 well-formedness. Case helpers touch only A-Z/a-z, so UTF-8 bytes pass through intact and
// the result never depends on the process locale.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::core {

// Blank as the C locale's isspace sees it.
inline constexpr std::string_view kAsciiBlanks = " \t\r\n\v\f";

// `text` without leading and trailing bytes from `blanks`.
std::string_view trim(std::string_view text, std::string_view blanks = kAsciiBlanks);

// Unicode white space (the White_Space property: ASCII blanks, U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and the ideographic space U+3000).
bool is_unicode_blank(char32_t c);
// `text` without leading and trailing Unicode white space. A malformed UTF-8 sequence is not
// blank, so it stays with everything between it and the far end.
std::string_view trim_unicode(std::string_view text);

// `text` in double quotes with every inner double quote doubled: an SQL identifier, or a CSV
// field that needs quoting.
std::string double_quoted(std::string_view text);

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
// Equal after ASCII lower-casing.
bool iequals(std::string_view a, std::string_view b);

// 0-15 for a hex digit of either case, -1 otherwise.
int hex_digit_value(char c);

// Length of the well-formed UTF-8 sequence at s[i] (lead byte >= 0x80), 0 when malformed
// (overlong forms, surrogates and values beyond U+10FFFF included). Inline: the JSON writers and
// readers call it per non-ASCII character.
inline std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

bool is_valid_utf8(std::string_view text);

// True when `text` holds a control character: C0 (NUL, tab and line ends included), DEL, or a
// C1 control (U+0080-U+009F) in its UTF-8 form. Names, paths and ids from outside input carry
// none; a NUL would cut a path short in the system's calls and a line end splits log lines.
bool has_control_character(std::string_view text);

}  // namespace tavrix::core
