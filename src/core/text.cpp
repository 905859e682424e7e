/*
 * Trims, quotes, folds and checks text byte by byte, without using the locale. The Unicode
 * functions rest on utf8_sequence_length, which answers 0 for a malformed sequence and also for an
 * ASCII byte, so each caller handles bytes below 0x80 itself. The trim functions return views into
 * the caller's text, which must outlive them; the quoting and case functions return new strings.
 */
#include "core/text.h"

namespace tavrix::core {
namespace {

char lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The code point of the well-formed sequence of `length` bytes at s[i].
char32_t decode_at(std::string_view s, std::size_t i, std::size_t length) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  if (length == 1) return b(0);
  char32_t c = b(0) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (b(k) & 0x3F);
  return c;
}

// The length of the character at s[i] when it is Unicode white space, else 0.
std::size_t blank_length_at(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t n = lead < 0x80 ? 1 : utf8_sequence_length(s, i);
  if (n == 0) return 0;
  return is_unicode_blank(decode_at(s, i, n)) ? n : 0;
}

}  // namespace

bool is_unicode_blank(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view trim_unicode(std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = blank_length_at(text, 0);
    if (n == 0) break;
    text.remove_prefix(n);
  }
  while (!text.empty()) {
    // Back to the lead byte of the last character.
    std::size_t pos = text.size() - 1;
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80 && text.size() - pos < 4) --pos;
    const std::size_t n = blank_length_at(text, pos);
    // The character found must end exactly at the end of the text. A space followed by a stray
    // 0x80 stops the trim, because the space covers only one of the two bytes.
    if (n == 0 || pos + n != text.size()) break;
    text.remove_suffix(n);
  }
  return text;
}

std::string_view trim(std::string_view text, std::string_view blanks) {
  const auto b = text.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  const auto e = text.find_last_not_of(blanks);
  return text.substr(b, e - b + 1);
}

std::string double_quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  std::size_t from = 0;
  // Each pass copies up to and including the next quote, then adds a second one: a"b becomes
  // "a""b".
  for (std::size_t q = text.find('"'); q != std::string_view::npos; q = text.find('"', from)) {
    out.append(text, from, q + 1 - from).push_back('"');
    from = q + 1;
  }
  out.append(text, from).push_back('"');
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_char(c);
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_char(c);
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_char(a[i]) != lower_char(b[i])) return false;
  }
  return true;
}

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool has_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed the bytes from 0x80 up would be negative and pass the
    // test for below 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080-U+009F: lead byte 0xC2, continuation 0x80-0x9F.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      return true;
    }
  }
  return false;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = utf8_sequence_length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace tavrix::core
