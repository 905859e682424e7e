/*
 * Converts numbers to text and back without depending on the process locale. Output uses
 * std::to_chars: the JSON forms take the shortest round-trip digits and lay them out by decimal
 * exponent, while the other forms are plain fixed notation. Parsing must consume the whole text,
 * so spaces or trailing characters give an empty result. Integers out of range are refused, but an
 * f64 out of range becomes the nearest limit, such as infinity or zero.
 */
#include "core/number_text.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/text.h"

namespace tavrix::core {
namespace {

std::string non_finite(double v) {
  // NaN is tested first because it compares false with 0 and would otherwise come out as "inf".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-inf" : "inf";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits+ ['.' Digits*] | '.' Digits+, then an optional exponent e[+-]Digits+.
bool is_decimal_body(std::string_view s) {
  std::size_t i = 0;
  std::size_t int_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
  std::size_t frac_digits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "e5" do
  // not.
  if (int_digits + frac_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size();
}

// Beyond the double range from_chars reports an error; the C library gives the limit instead
// (infinity, or zero / a subnormal), which is what the decimal text means.
double strtod_c_locale(const std::string& text) {
  // Created once and kept; the "C" locale makes '.' the decimal point whatever locale the process
  // has set.
  static locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return ::strtod_l(text.c_str(), nullptr, c_locale);
}

template <typename T>
std::optional<T> parse_integer(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Requiring a digit here refuses a lone sign and a second one: "+-7" leaves "-7", which
  // from_chars alone would accept for signed types.
  if (body.empty() || !is_digit(body.front())) return std::nullopt;
  // Unsigned types refuse any minus sign, even in "-0".
  if (negative && !std::is_signed_v<T>) return std::nullopt;
  // from_chars reads '-' itself but not '+'; hand it the sign it understands.
  std::string_view digits = negative ? text : body;
  T value{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Overflow sets ec, so "256" as u8 is refused; the end check refuses trailing text such as
  // "12x".
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Digits and decimal exponent of the shortest round-trip form, e.g. 12.5 -> ("125", 1).
struct Shortest {
  std::string digits;
  int exponent = 0;  // the value is 0.d1d2d3... times 10^exponent
  bool negative = false;
};

template <typename F>
Shortest shortest_digits(F v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(end - buf));
  Shortest out;
  if (!s.empty() && s.front() == '-') {
    out.negative = true;
    s.remove_prefix(1);
  }
  std::size_t e = s.find('e');
  std::string_view mantissa = s.substr(0, e);
  for (char c : mantissa)
    if (c != '.') out.digits.push_back(c);
  int exp10 = 0;
  // from_chars does not accept '+', so it is stepped over, while a '-' is left for it to read.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
  // Scientific form has one digit before the point and this form has none, hence the 1. 12.5
  // prints as "1.25e+01", giving digits "125" and exponent 2, that is 0.125 times 10^2.
  out.exponent = exp10 + 1;
  return out;
}

// The JSON layout of the shortest digits of a double or a float.
template <typename F>
std::string json_number_of(F v) {
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(v)) return "null";
  Shortest s = shortest_digits(v);
  const int length = static_cast<int>(s.digits.size());
  const int kk = s.exponent;  // position of the decimal point after the first kk digits
  std::string out = s.negative ? "-" : "";
  if (s.digits == "0") {
    out += "0.0";
  } else if (length <= kk && kk <= 16) {
    // Whole numbers are padded with zeros up to the point: 1500 has digits "15" and kk 4, giving
    // "1500.0".
    out += s.digits;
    out.append(static_cast<std::size_t>(kk - length), '0');
    out += ".0";
  } else if (0 < kk && kk <= 16) {
    // The point falls inside the digits: "125" with kk 2 gives "12.5".
    out += s.digits.substr(0, static_cast<std::size_t>(kk));
    out += '.';
    out += s.digits.substr(static_cast<std::size_t>(kk));
  } else if (-5 < kk && kk <= 0) {
    // Small fractions get -kk zeros after the point: 0.00012 has digits "12" and kk -3, giving
    // "0.00012".
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += s.digits;
  } else {
    // Exponent form starts at 1e16 (kk 17) and, for small values, below 1e-5: 1e-6 has kk -5 and
    // gives "1e-6". A single digit gets no point.
    out += s.digits.substr(0, 1);
    if (length > 1) {
      out += '.';
      out += s.digits.substr(1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

}  // namespace

std::string shortest_decimal(double v) {
  if (!std::isfinite(v)) return non_finite(v);
  char buf[400];  // the longest fixed form (smallest subnormal) is about 330 characters
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, end);
}

std::string json_number(double v) { return json_number_of(v); }

// The value stays a float so that the shortest digits are those of a float: 0.1f gives "0.1",
// where widening to double first would give "0.10000000149011612".
std::string json_number_f32(float v) { return json_number_of(v); }

std::string two_decimals(double v) {
  if (!std::isfinite(v)) return non_finite(v);
  char buf[400];
  // The precision form rounds the exact binary value, ties to even.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, end);
}

std::string one_decimal(double v) {
  if (!std::isfinite(v)) return non_finite(v);
  char buf[400];
  // Rounds as two_decimals does, from the stored binary value: 0.25 is an exact tie and gives
  // "0.2".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, end);
}

std::optional<double> parse_f64(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (iequals(body, "inf") || iequals(body, "infinity")) {
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (iequals(body, "nan")) return negative ? -std::nan("") : std::nan("");
  // Words are already handled above, so only decimal text may pass. This also stops a second sign
  // and the forms from_chars would take by itself, such as "nan(1)".
  if (!is_decimal_body(body)) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // "1e400" becomes infinity and "1e-400" becomes zero. The copy is needed because strtod_l
    // reads up to a terminating null, which a view need not have.
    value = strtod_c_locale(std::string(body));
  } else if (ec != std::errc() || end != body.data() + body.size()) {
    return std::nullopt;
  }
  // The sign goes on last, so "-0" yields negative zero and "-1e400" negative infinity.
  return negative ? -value : value;
}

std::optional<std::int32_t> parse_i32(std::string_view text) { return parse_integer<std::int32_t>(text); }
std::optional<std::int64_t> parse_i64(std::string_view text) { return parse_integer<std::int64_t>(text); }
// The target type sets the range: "255" parses as u8, "256" does not.
std::optional<std::uint8_t> parse_u8(std::string_view text) { return parse_integer<std::uint8_t>(text); }
std::optional<std::uint16_t> parse_u16(std::string_view text) { return parse_integer<std::uint16_t>(text); }
std::optional<std::uint32_t> parse_u32(std::string_view text) { return parse_integer<std::uint32_t>(text); }
std::optional<std::uint64_t> parse_u64(std::string_view text) { return parse_integer<std::uint64_t>(text); }

}  // namespace tavrix::core
