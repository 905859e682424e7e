/*
 * Decodes JSON text in one forward pass, with pos_ as the shared cursor. The typed reads look at
 * the next byte through peek, consume one value and hand a value of the wrong kind to wrong_type,
 * which turns it into a message. Containers are pulled: begin_array or begin_object opens one,
 * then next_element or next_key must be called until `more` is false, since that last call
 * consumes the closing bracket and gives back the nesting depth. Failures land in error_ through
 * fail_at, callers add path parts while returning, and take_error joins them. parse_limited runs
 * the whole sequence for a generic value.
 */
#include "core/json/reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "core/number_text.h"
#include "core/text.h"

namespace tavrix::core::json {
namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The lead byte carries the length and the top bits, and each further byte holds six bits under
// 0x80: U+20AC takes the three-byte branch and gives E2 82 AC. Surrogates are not checked here;
// decode_unicode_escape has to pair or reject them before calling.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// How a value found in the wrong place is described in "invalid type" messages.
std::string quoted_text(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace

char Reader::peek() {
  while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  return pos_ < text_.size() ? text_[pos_] : '\0';
}

// Returns false in every case, so a failing routine can record and return in one statement. Line
// and column are counted from the start of the text only now, which spares the cursor any line
// tracking. The column counts bytes, not characters, from the last newline before `offset`.
bool Reader::fail_at(ErrorKind kind, std::string message, std::size_t offset) {
  if (failed_) return false;
  failed_ = true;
  if (offset > text_.size()) offset = text_.size();
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  error_.kind = kind;
  error_.message = std::move(message) + " at line " + std::to_string(line) + " column " +
                   std::to_string(offset - line_start);
  return false;
}

// Syntax errors point at the offending byte.
bool Reader::fail_syntax(std::string message) {
  return fail_at(ErrorKind::kSyntax, std::move(message), pos_ < text_.size() ? pos_ + 1 : pos_);
}

// pos_ is used as it stands. After a consumed scalar that is the column of its last byte, so a
// lone `true` where a string is wanted gives column 4.
bool Reader::fail_data(std::string message) { return fail_at(ErrorKind::kData, std::move(message), pos_); }

void Reader::add_path_key(std::string_view key) { path_.push_back("." + std::string(key)); }
void Reader::add_path_index(std::size_t index) { path_.push_back("[" + std::to_string(index) + "]"); }

// path_ is walked backwards because the innermost part was pushed first: ".value", "[2]", ".tags"
// becomes "tags[2].value". Only a key at the front loses its dot. The error is moved out while
// failed_ stays set, so this is the last call to make on a failed reader.
DecodeError Reader::take_error() {
  DecodeError e = std::move(error_);
  e.path.clear();
  for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
    if ((*it)[0] == '.' && e.path.empty()) {
      e.path.append(*it, 1);
    } else {
      e.path += *it;
    }
  }
  path_.clear();
  return e;
}

// The depth is raised before the test, so 128 open containers pass and the 129th fails. leave
// lowers it again when step_member meets the closing bracket.
bool Reader::enter() {
  if (++depth_ > kMaxDepth) return fail_syntax("recursion limit exceeded");
  return charge(kContainerCost);
}

// The test comes before the subtraction because budget_left_ is unsigned and would wrap round to a
// huge allowance. As an example, `[{},{}]` costs 64 for the list and 32 + 64 for each element, 256
// in all.
bool Reader::charge(std::size_t bytes) {
  if (bytes > budget_left_) return fail_at(ErrorKind::kTooLarge, "decoded size limit exceeded", pos_);
  budget_left_ -= bytes;
  return true;
}

// False has two meanings: either another value is next and nothing but white space was passed, or
// the word is misspelt and a syntax error is recorded. A caller that goes on after false has to
// check failed() first.
bool Reader::take_null() {
  if (peek() != 'n') return false;
  if (text_.substr(pos_, 4) != "null") {
    fail_syntax("expected ident");
    return false;
  }
  pos_ += 4;
  return true;
}

// The first phase of a string: the longest run from `i` of bytes that stand for themselves,
// UTF-8 sequences checked. Stops at the closing quote, a backslash or the end of the text;
// kStringFailed once a control character or a broken sequence is recorded.
std::size_t Reader::scan_plain_run(std::size_t i) {
  const std::size_t n = text_.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c == '"' || c == '\\') return i;
    if (c < 0x20) {
      // pos_ moves only on failure, to aim the error at the bad byte. On success it stays at the
      // opening quote, which string_view_token relies on when it starts over with
      // parse_string_token.
      pos_ = i;
      fail_syntax("control character (\\u0000-\\u001F) found while parsing a string");
      return kStringFailed;
    }
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = utf8_sequence_length(text_, i);
    if (len == 0) {
      pos_ = i;
      fail_syntax("invalid unicode code point");
      return kStringFailed;
    }
    i += len;
  }
  return n;
}

// The second phase: the escape whose backslash is at `i`, appended to `out`. Returns the index
// after it, or kStringFailed.
std::size_t Reader::decode_escape(std::size_t i, std::string& out) {
  const std::size_t n = text_.size();
  // A backslash as the last byte has no letter after it, so this counts as an unfinished string
  // and not as a bad escape.
  if (i + 1 >= n) {
    pos_ = n;
    fail_syntax("EOF while parsing a string");
    return kStringFailed;
  }
  const char e = text_[i + 1];
  i += 2;
  switch (e) {
    case '"': out.push_back('"'); return i;
    case '\\': out.push_back('\\'); return i;
    case '/': out.push_back('/'); return i;
    case 'b': out.push_back('\b'); return i;
    case 'f': out.push_back('\f'); return i;
    case 'n': out.push_back('\n'); return i;
    case 'r': out.push_back('\r'); return i;
    case 't': out.push_back('\t'); return i;
    case 'u': return decode_unicode_escape(i, out);
    default:
      // `i` already lies past the escape letter, so i - 1 makes the error point at that letter and
      // not at the backslash.
      pos_ = i - 1;
      fail_syntax("invalid escape");
      return kStringFailed;
  }
}

// The four hex digits at `i` after a \u; a leading surrogate must be followed by an escaped trailing
// one, and the pair stands for one code point.
std::size_t Reader::decode_unicode_escape(std::size_t i, std::string& out) {
  const std::size_t n = text_.size();
  // The bounds test covers all four digits before one is read, so a text cut short inside them
  // fails as an invalid escape. After a failure `v` may be half built and must not be used.
  const auto hex4 = [&](std::size_t at, std::uint32_t& v) {
    if (at + 4 > n) return false;
    v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int h = hex_digit_value(text_[at + k]);
      if (h < 0) return false;
      v = v * 16 + static_cast<std::uint32_t>(h);
    }
    return true;
  };
  std::uint32_t cp = 0;
  if (!hex4(i, cp)) {
    pos_ = i;
    fail_syntax("invalid escape");
    return kStringFailed;
  }
  i += 4;
  // The branch below consumes the trailing half of a pair itself, so a trailing surrogate met here
  // has no partner.
  if (cp >= 0xDC00 && cp <= 0xDFFF) {
    pos_ = i - 1;
    fail_syntax("lone trailing surrogate in hex escape");
    return kStringFailed;
  }
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    std::uint32_t low = 0;
    // The order of these tests matters: the two byte comparisons are reached only when both bytes
    // exist, and `low` is compared only after hex4 has filled it.
    if (i + 1 >= n || text_[i] != '\\' || text_[i + 1] != 'u' || !hex4(i + 2, low) || low < 0xDC00 || low > 0xDFFF) {
      pos_ = i - 1;
      fail_syntax("lone leading surrogate in hex escape");
      return kStringFailed;
    }
    // Six bytes: the backslash, the u and four digits.
    i += 6;
    // Each half gives ten bits. For D83D followed by DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  }
  append_utf8(out, cp);
  return i;
}

// An escaped string sits in key_buffer_, which the next escaped string read this way overwrites. A
// caller that needs the result across another read must copy it.
bool Reader::string_view_token(std::string_view& out) {
  // pos_ is at the opening quote. Without an escape the string is a view of the text itself.
  const std::size_t begin = pos_ + 1;
  const std::size_t stop = scan_plain_run(begin);
  if (stop == kStringFailed) return false;
  if (stop >= text_.size()) {
    pos_ = text_.size();
    return fail_syntax("EOF while parsing a string");
  }
  if (text_[stop] == '"') {
    out = text_.substr(begin, stop - begin);
    pos_ = stop + 1;
    return true;
  }
  // An escape: decode into the key buffer from the start of the string.
  if (!parse_string_token(key_buffer_)) return false;
  out = key_buffer_;
  return true;
}

// `out` is filled as the scan goes, so after a failure it may hold part of the string. Runs are
// copied whole: `a\nb` takes two runs with one escape between them.
bool Reader::parse_string_token(std::string& out) {
  // pos_ is at the opening quote: plain runs and escapes alternate up to the closing quote.
  out.clear();
  std::size_t i = pos_ + 1;
  while (true) {
    const std::size_t stop = scan_plain_run(i);
    if (stop == kStringFailed) return false;
    out.append(text_.data() + i, stop - i);
    if (stop >= text_.size()) {
      pos_ = text_.size();
      return fail_syntax("EOF while parsing a string");
    }
    if (text_[stop] == '"') {
      pos_ = stop + 1;
      return true;
    }
    i = decode_escape(stop, out);
    if (i == kStringFailed) return false;
  }
}

// Grammar of RFC 8259: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool Reader::number_token(std::size_t& begin, std::size_t& end, bool& integral, bool& negative) {
  const std::size_t n = text_.size();
  std::size_t i = pos_;
  begin = i;
  negative = false;
  integral = true;
  // Each part must start with a digit; the error points at the first byte that is not one.
  const auto invalid_at = [&](std::size_t at) {
    pos_ = at;
    return fail_syntax("invalid number");
  };
  const auto digits = [&] {
    if (i >= n || !is_digit(text_[i])) return false;
    while (i < n && is_digit(text_[i])) ++i;
    return true;
  };
  if (i < n && text_[i] == '-') {
    negative = true;
    ++i;
  }
  if (i < n && text_[i] == '0') {
    ++i;
    // A leading zero must stand alone: in `012` the error points at the 1.
    if (i < n && is_digit(text_[i])) return invalid_at(i);
  } else if (!digits()) {
    return invalid_at(i);
  }
  if (i < n && text_[i] == '.') {
    // The spelling decides, not the value, so `1.0` and `1e3` are not integral.
    integral = false;
    ++i;
    if (!digits()) return invalid_at(i);
  }
  if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
    integral = false;
    ++i;
    if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (!digits()) return invalid_at(i);
  }
  end = i;
  pos_ = i;
  return true;
}

namespace {

// Digits of an integral token into a u64; false on overflow.
bool digits_to_u64(std::string_view digits, std::uint64_t& out) {
  std::uint64_t v = 0;
  for (char c : digits) {
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Rearranged from v * 10 + d > UINT64_MAX so that the test cannot overflow itself. With v =
    // 1844674407370955161 a last digit 5 passes and gives exactly UINT64_MAX, while 6 lowers the
    // limit to 1844674407370955160 and fails.
    if (v > (UINT64_MAX - d) / 10) return false;
    v = v * 10 + d;
  }
  out = v;
  return true;
}

// Whether a valid JSON number token lies below 1 in magnitude (decimal exponent under zero).
bool below_one(std::string_view token) {
  // `magnitude` ends as the power of ten just above the value: 12.5 gives 2, 0.5 gives 0, 0.05
  // gives -1 and 1e-400 gives 1 - 400 = -399. Counting starts at the first nonzero digit, so
  // leading zeros before the point do not matter.
  std::size_t i = token[0] == '-' ? 1 : 0;
  long long magnitude = 0;  // digits before the point, or minus the zeros after it
  bool seen_digit = false;
  for (; i < token.size() && is_digit(token[i]); ++i) {
    if (token[i] != '0') seen_digit = true;
    if (seen_digit) ++magnitude;
  }
  if (i < token.size() && token[i] == '.') {
    for (++i; i < token.size() && is_digit(token[i]); ++i) {
      if (seen_digit) continue;
      if (token[i] != '0') seen_digit = true;
      else --magnitude;
    }
  }
  // Zero however it is written, `0.000e9` included, since no exponent can change it.
  if (!seen_digit) return true;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    const bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    long long exponent = 0;
    // The cap keeps a long run of exponent digits from overflowing; a billion is already far
    // outside the range of a double.
    for (; i < token.size(); ++i) exponent = std::min<long long>(exponent * 10 + (token[i] - '0'), 1'000'000'000);
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude <= 0;
}

// A number too small for a double reads as zero (RFC 8259 allows any number); only one too
// large to be held fails.
bool to_double(std::string_view token, double& out) {
  // from_chars reports result_out_of_range for too large and too small alike, so below_one looks
  // at the text to tell `1e400` from `1e-400`. The sign of a vanished number is kept: `-1e-400`
  // gives -0.0.
  const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  if (ec == std::errc::result_out_of_range && below_one(token)) {
    out = token[0] == '-' ? -0.0 : 0.0;
    return true;
  }
  return ec == std::errc() && ptr == token.data() + token.size();
}

// A float found where something else was wanted, as the messages show it: all digits, no
// exponent, ".0" on a whole value ("1000.0", "100000000000000000000.0").
std::string found_float(double d) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));  // "-1.25e+02"
  const std::size_t e = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string digits;
  for (char c : sci.substr(0, e))
    if (is_digit(c)) digits.push_back(c);
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    out += digits;
    out.append(whole - digits.size(), '0');
    out += ".0";
  } else {
    out.append(digits, 0, whole);
    out += '.';
    out.append(digits, whole);
  }
  return out;
}

}  // namespace

// Describes the next value for an "invalid type" message, consuming scalars so the position
// points past them as it would for any other data error.
bool Reader::wrong_type(std::string_view expected) {
  std::string found;
  switch (peek()) {
    case '[':
      found = "sequence";
      break;
    case '{':
      found = "map";
      break;
    default: {
      std::string_view token;
      nlohmann::json value;
      // A malformed scalar reports its own syntax error instead. That is how read_bool, given
      // `tru`, ends with "expected ident".
      if (!parse_scalar(value, token)) return false;
      if (value.is_string()) {
        found = "string " + quoted_text(value.get_ref<const std::string&>());
      } else if (value.is_boolean()) {
        found = value.get<bool>() ? "boolean `true`" : "boolean `false`";
      } else if (value.is_null()) {
        found = "null";
      } else if (value.is_number_float()) {
        found = "floating point `" + found_float(value.get<double>()) + "`";
      } else {
        found = "integer `" + std::string(token) + "`";
      }
    }
  }
  return fail_data("invalid type: " + found + ", expected " + std::string(expected));
}

bool Reader::read_string(std::string& out, std::string_view expected) {
  if (peek() == '"') return parse_string_token(out);
  return wrong_type(expected);
}

bool Reader::read_bool(bool& out) {
  const char c = peek();
  if (c == 't' && text_.substr(pos_, 4) == "true") {
    pos_ += 4;
    out = true;
    return true;
  }
  if (c == 'f' && text_.substr(pos_, 5) == "false") {
    pos_ += 5;
    out = false;
    return true;
  }
  return wrong_type("a boolean");
}

// Integers from 0 to `max` are accepted. A larger u64, or a negative integer down to INT64_MIN, is
// an invalid value. The remaining numbers, such as `1.0`, `-0` or 18446744073709551616, are
// reported as floating point, and one beyond the range of a double as out of range.
bool Reader::read_unsigned(std::uint64_t& out, std::uint64_t max, std::string_view expected) {
  const char c = peek();
  if (c != '-' && !is_digit(c)) return wrong_type(expected);
  std::size_t b = 0, e = 0;
  bool integral = false, negative = false;
  if (!number_token(b, e, integral, negative)) return false;
  const std::string_view token = text_.substr(b, e - b);
  std::uint64_t v = 0;
  const bool fits = integral && digits_to_u64(token.substr(negative ? 1 : 0), v);
  if (fits && !negative) {
    if (v > max) return fail_data("invalid value: integer `" + std::string(token) + "`, expected " + std::string(expected));
    out = v;
    return true;
  }
  // `-0` is left out because its v is 0, and the limit admits -9223372036854775808. The cast comes
  // before the addition, which would overflow in signed arithmetic.
  if (fits && negative && v != 0 && v <= static_cast<std::uint64_t>(INT64_MAX) + 1)
    return fail_data("invalid value: integer `" + std::string(token) + "`, expected " + std::string(expected));
  double d = 0;
  if (!to_double(token, d)) return fail_at(ErrorKind::kSyntax, "number out of range", e);
  return fail_data("invalid type: floating point `" + found_float(d) + "`, expected " + std::string(expected));
}

// Converts from the text directly, so an integer too long for a u64 still reads as a double.
bool Reader::read_f64(double& out) {
  const char c = peek();
  if (c != '-' && !is_digit(c)) return wrong_type("f64");
  std::size_t b = 0, e = 0;
  bool integral = false, negative = false;
  if (!number_token(b, e, integral, negative)) return false;
  if (!to_double(text_.substr(b, e - b), out)) return fail_at(ErrorKind::kSyntax, "number out of range", e);
  return true;
}

bool Reader::read_number_or_text(NumberOrText& out, std::string_view enum_name) {
  const char c = peek();
  if (c == '-' || is_digit(c)) {
    double d = 0;
    if (!read_f64(d)) return false;
    out.value = d;
    return true;
  }
  if (c == '"') {
    std::string s;
    if (!parse_string_token(s)) return false;
    out.value = std::move(s);
    return true;
  }
  // The value is consumed before the complaint, so bad syntax inside it is reported as such and
  // the data error points past its end.
  if (!skip_value()) return false;
  return fail_data("data did not match any variant of untagged enum " + std::string(enum_name));
}

// Skipping takes the same steps as reading, so nested containers still count against depth and
// budget. Numbers are checked for grammar alone: `1e400` is skipped without an error, though
// read_f64 would refuse it.
bool Reader::skip_value() {
  const char c = peek();
  switch (c) {
    case '\0':
      return fail_syntax("EOF while parsing a value");
    case '"': {
      std::string_view ignored;
      return string_view_token(ignored);
    }
    case 't':
    case 'f': {
      bool ignored = false;
      return read_bool(ignored);
    }
    case 'n':
      return take_null();
    case '[': {
      if (!begin_array("a sequence")) return false;
      bool more = false;
      while (next_element(more) && more)
        if (!skip_value()) return false;
      // The loop stops on the closing bracket and on a failed step alike; failed_ tells which it
      // was.
      return !failed_;
    }
    case '{': {
      if (!begin_object("a map")) return false;
      std::string_view key;
      bool more = false;
      while (next_key(key, more) && more)
        if (!skip_value()) return false;
      return !failed_;
    }
    default: {
      if (c != '-' && !is_digit(c)) return fail_syntax("expected value");
      std::size_t b = 0, e = 0;
      bool integral = false, negative = false;
      return number_token(b, e, integral, negative);
    }
  }
}

// The number at the reader as the value we hold it in: u64, a negative i64 when it fits, else
// a double. `token` is its text.
bool Reader::number_value(std::string_view& token, nlohmann::json& out) {
  std::size_t b = 0, e = 0;
  bool integral = false, negative = false;
  if (!number_token(b, e, integral, negative)) return false;
  token = text_.substr(b, e - b);
  std::uint64_t u = 0;
  if (integral && digits_to_u64(token.substr(negative ? 1 : 0), u)) {
    if (!negative) {
      out = u;
      return true;
    }
    // `-0` falls through to the double, which can keep its sign.
    if (u != 0 && u <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
      // Negated in unsigned arithmetic, which also works for 2^63, a value no int64_t can hold
      // before negation. For `-5` the difference is 2^64 - 5, which converts to -5.
      out = static_cast<std::int64_t>(0 - u);
      return true;
    }
  }
  double d = 0;
  if (!to_double(token, d)) return fail_at(ErrorKind::kSyntax, "number out of range", e);
  out = d;
  return true;
}

// A value that is not an array or object, consumed. `token` is a number's text.
bool Reader::parse_scalar(nlohmann::json& out, std::string_view& token) {
  const char c = peek();
  switch (c) {
    case '\0':
      return fail_syntax("EOF while parsing a value");
    case '"': {
      std::string s;
      if (!parse_string_token(s)) return false;
      out = std::move(s);
      return true;
    }
    case 't':
    case 'f': {
      const std::string_view word = c == 't' ? "true" : "false";
      // substr stops at the end of the text, so a word cut short simply compares unequal.
      if (text_.substr(pos_, word.size()) != word) return fail_syntax("expected ident");
      pos_ += word.size();
      out = c == 't';
      return true;
    }
    case 'n':
      if (!take_null()) return false;
      out = nullptr;
      return true;
    default:
      if (c != '-' && !is_digit(c)) return fail_syntax("expected value");
      return number_value(token, out);
  }
}

// Recurses for each element or member value, with enter bounding how deep that goes. After a
// failure inside a container, `out` holds the members completed before it and should be discarded.
bool Reader::parse_any(nlohmann::json& out) {
  switch (peek()) {
    case '[': {
      if (!begin_array("a sequence")) return false;
      out = nlohmann::json::array();
      bool more = false;
      while (next_element(more) && more) {
        nlohmann::json element;
        if (!parse_any(element)) return false;
        out.push_back(std::move(element));
      }
      return !failed_;
    }
    case '{': {
      if (!begin_object("a map")) return false;
      out = nlohmann::json::object();
      std::string_view key;
      bool more = false;
      while (next_key(key, more) && more) {
        // The copy is needed because reading the value can overwrite key_buffer_, where the view
        // of an escaped key points.
        std::string owned(key);
        nlohmann::json value;
        if (!parse_any(value)) return false;
        out[owned] = std::move(value);  // a repeated key: later wins
      }
      return !failed_;
    }
    default: {
      std::string_view token;
      return parse_scalar(out, token);
    }
  }
}

bool Reader::read_any(nlohmann::json& out) { return parse_any(out); }

bool Reader::begin_container(char open, std::string_view expected) {
  if (peek() != open) return wrong_type(expected);
  // Comes before the bracket is stepped over, so a depth or budget error still finds pos_ at the
  // bracket.
  if (!enter()) return false;
  ++pos_;
  just_opened_ = true;
  return true;
}

bool Reader::begin_array(std::string_view expected) { return begin_container('[', expected); }
bool Reader::begin_object(std::string_view expected) { return begin_container('{', expected); }

// What arrays and objects share between members: the closing bracket ends the container at any
// point, a comma may only follow a member and never precede the bracket. `next` is the first
// character of the member that follows. Inlined: the decoders call it per member.
[[gnu::always_inline]] inline Reader::Step Reader::step_member(char close, char& next, std::string_view eof_text,
                                                               std::string_view expected_text) {
  if (failed_) return Step::kFailed;
  const char c = peek();
  // One flag serves all levels because it is taken and cleared at the first step after an opening,
  // before a nested container can set it again. So next_element or next_key has to directly follow
  // the begin call.
  const bool first = just_opened_;
  just_opened_ = false;
  if (c == close) {
    ++pos_;
    leave();
    return Step::kClosed;
  }
  if (first) {
    // A comma is passed on here like any other character; `[,1]` is turned down by the value read
    // that follows, `{,` by next_key.
    next = c;
    return Step::kFirst;
  }
  if (c == ',') {
    ++pos_;
    next = peek();
    if (next == close) {
      fail_syntax("trailing comma");
      return Step::kFailed;
    }
    return Step::kAfterComma;
  }
  fail_syntax(std::string(c == '\0' ? eof_text : expected_text));
  return Step::kFailed;
}

// True with `more` false is the normal end and false is an error, so loops test the result before
// `more`.
bool Reader::next_element(bool& more) {
  more = false;
  char c = '\0';
  const Step step = step_member(']', c, "EOF while parsing a list", "expected `,` or `]`");
  if (step == Step::kClosed) return true;
  if (step == Step::kFailed) return false;
  // `[` breaks off inside the list, `[1,` where a value was due, hence two messages.
  if (c == '\0') return fail_syntax(step == Step::kFirst ? "EOF while parsing a list" : "EOF while parsing a value");
  more = true;
  return charge(kValueCost);
}

// On success the key and its colon are consumed, and the caller must read or skip the value before
// calling again.
bool Reader::next_key(std::string_view& key, bool& more) {
  more = false;
  char c = '\0';
  const Step step = step_member('}', c, "EOF while parsing an object", "expected `,` or `}`");
  if (step == Step::kClosed) return true;
  if (step == Step::kFailed) return false;
  if (c == '\0') return fail_syntax("EOF while parsing an object");
  if (c != '"') return fail_syntax("key must be a string");
  if (!string_view_token(key)) return false;
  c = peek();
  if (c != ':') {
    if (c == '\0') return fail_syntax("EOF while parsing an object");
    return fail_syntax("expected `:`");
  }
  ++pos_;
  more = true;
  // The key's decoded length is part of the price: `id` costs 48 + 32 + 2 = 82.
  return charge(kKeyCost + kValueCost + key.size());
}

// No budget is passed, so depth is the only limit on this path. finish runs only after a good read
// and catches anything but white space behind the first value.
Result<nlohmann::json> parse_limited(std::string_view text) {
  Reader reader(text);
  nlohmann::json value;
  if (!reader.read_any(value) || !reader.finish()) return make_error(reader.take_error().message);
  return value;
}

bool Reader::finish() {
  if (failed_) return false;
  // peek also returns 0 for a NUL byte inside the text, so the position has to be compared as
  // well.
  if (peek() != '\0' || pos_ < text_.size()) return fail_syntax("trailing characters");
  return true;
}

}  // namespace tavrix::core::json
