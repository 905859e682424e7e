/*
 * Builds JSON text by appending to one string, so output order is call order. Values and keys
 * first pass through separate(), which writes a comma when need_comma_ shows that a sibling came
 * before, then sets the flag; an opening bracket or a colon clears it and a closing bracket sets
 * it again. Nesting is not tracked, so the caller must balance the begin and end calls and give
 * each key exactly one value. Strings are escaped by append_json_string, which also works without
 * a writer.
 */
#include "core/json/writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/number_text.h"
#include "core/text.h"

namespace tavrix::core::json {

void JsonWriter::separate() {
  if (need_comma_) out_.push_back(',');
  need_comma_ = true;
}

JsonWriter& JsonWriter::begin_object() {
  separate();
  out_.push_back('{');
  need_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  out_.push_back('}');
  need_comma_ = true;
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  separate();
  out_.push_back('[');
  need_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  out_.push_back(']');
  need_comma_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  // string() supplies the comma before the key and leaves need_comma_ set, so the flag is cleared
  // below; otherwise a comma would land between the colon and the value.
  string(name);
  out_.push_back(':');
  need_comma_ = false;
  return *this;
}

namespace {

struct EscapeTable {
  std::array<char, 128> kind{};  // 0 plain, 'u' \u00XX, else the letter after the backslash
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) kind[c] = 'u';
    // The named escapes come after the loop because \b, \f, \n, \r and \t lie below 0x20 and must
    // overwrite its 'u'.
    kind['"'] = '"';
    kind['\\'] = '\\';
    kind['\b'] = 'b';
    kind['\f'] = 'f';
    kind['\n'] = 'n';
    kind['\r'] = 'r';
    kind['\t'] = 't';
  }
};
constexpr EscapeTable kEscape;
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Copies runs of plain bytes at once: tag lists of 100,000 rows go through here.
bool append_json_string(std::string& out, std::string_view text, InvalidUtf8 invalid) {
  // The length on entry, so that a rejected text can be cut off again together with its opening
  // quote.
  const std::size_t mark = out.size();
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8_sequence_length(text, i);
      if (n != 0) {
        i += n;
        continue;
      }
      if (invalid == InvalidUtf8::kReject) {
        out.resize(mark);
        return false;
      }
      out.append(text, run, i - run);
      out += "\xEF\xBF\xBD";  // a JSON text must be UTF-8
      // Only one byte is skipped, so each byte that starts no valid sequence gets its own U+FFFD
      // and scanning resumes at the next byte.
      run = ++i;
      continue;
    }
    const char kind = kEscape.kind[c];
    if (kind == 0) {
      ++i;
      continue;
    }
    out.append(text, run, i - run);
    out += '\\';
    if (kind == 'u') {
      out += "u00";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      out += kind;
    }
    run = ++i;
  }
  out.append(text, run, text.size() - run);
  out += '"';
  return true;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  separate();
  append_json_string(out_, text);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
  separate();
  out_ += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::f64(double v) {
  separate();
  out_ += json_number(v);
  return *this;
}

JsonWriter& JsonWriter::f32(float v) {
  separate();
  out_ += json_number_f32(v);
  return *this;
}

JsonWriter& JsonWriter::u64(std::uint64_t v) {
  separate();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::i64(std::int64_t v) {
  separate();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::any(const nlohmann::json& value) {
  separate();
  // The replace handler keeps dump() from throwing on strings that are not UTF-8, which its
  // default handler would do.
  out_ += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return *this;
}

JsonWriter& JsonWriter::field_if(std::string_view name, const std::optional<std::string>& text) {
  if (text) key(name).string(*text);
  return *this;
}

JsonWriter& JsonWriter::field_if(std::string_view name, const std::optional<nlohmann::json>& value) {
  if (value) key(name).any(*value);
  return *this;
}

JsonWriter& JsonWriter::field_or_null(std::string_view name, const std::optional<std::string>& text) {
  key(name);
  return text ? string(*text) : null();
}

JsonWriter& JsonWriter::field_or_null(std::string_view name, const std::optional<std::uint32_t>& v) {
  key(name);
  return v ? u64(*v) : null();
}

}  // namespace tavrix::core::json
