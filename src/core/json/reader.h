// The cursor of the strict JSON decoder: one pass over the text, no DOM in between, depth
// limited, first error wins. Records are read through it by core/json/record.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::core::json {

// Syntax errors are bad JSON; data errors are valid JSON that does not fit the record; too large:
// the document would take more memory than the reader's budget allows.
enum class ErrorKind : std::uint8_t { kSyntax, kData, kTooLarge };

struct DecodeError {
  ErrorKind kind = ErrorKind::kSyntax;
  std::string path;     // "tags[2].value"; empty for a failure of the document's record itself
  std::string message;  // "invalid type: integer `9600`, expected a string at line 1 column 30"
  // The path, ": " and the message; the message alone when there is no path.
  std::string text() const { return path.empty() ? message : path + ": " + message; }
};

// A value given either as a JSON number (tried first) or as a JSON string; anything else fails
// with "data did not match any variant of untagged enum {name}".
struct NumberOrText {
  std::variant<double, std::string> value = 0.0;
  bool is_number() const { return value.index() == 0; }
  double number() const { return std::get<0>(value); }
  const std::string& text() const { return std::get<1>(value); }
  bool operator==(const NumberOrText&) const = default;
};

struct RecordDesc;

// The cursor over one JSON document. Errors are recorded in the reader (first one wins) and
// every read returns false once one is recorded; the path is added while the error unwinds.
class Reader {
 public:
  static constexpr int kMaxDepth = 128;
  static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
  // What each part of a document costs against the budget: about what a generic value takes
  // once decoded (a value slot, a container's own allocation, a key's node), so that text
  // which is small but dense in values ("[{},{},...]") cannot grow twentyfold in memory.
  static constexpr std::size_t kValueCost = 32;
  static constexpr std::size_t kContainerCost = 64;
  static constexpr std::size_t kKeyCost = 48;
  // The most one byte of text can be charged: "[]," is three bytes that cost a value and a
  // container. Opening brackets cost more, but only as deep as kMaxDepth.
  static constexpr std::size_t kMaxCostPerByte = (kValueCost + kContainerCost + 2) / 3;
  // Whether a text of this length could pass the budget at all; most cannot.
  static constexpr bool may_exceed(std::size_t text_bytes, std::size_t budget_bytes) {
    constexpr std::size_t kNesting = kMaxDepth * (kValueCost + kContainerCost);
    return budget_bytes != kUnlimited && (budget_bytes < kNesting || text_bytes > (budget_bytes - kNesting) / kMaxCostPerByte);
  }

  explicit Reader(std::string_view text, std::size_t budget_bytes = kUnlimited)
      : text_(text), budget_left_(budget_bytes) {}

  // Skips white space; the next byte, or 0 at the end.
  char peek();
  // The next value is null: consumes it.
  bool take_null();

  bool read_string(std::string& out, std::string_view expected = "a string");
  bool read_bool(bool& out);
  bool read_unsigned(std::uint64_t& out, std::uint64_t max, std::string_view expected);
  bool read_f64(double& out);
  bool read_any(nlohmann::json& out);
  bool read_number_or_text(NumberOrText& out, std::string_view enum_name);
  // Reads and discards one valid JSON value of any kind.
  bool skip_value();

  // Arrays: begin_array, then next_element until it sets `more` false.
  bool begin_array(std::string_view expected);
  bool next_element(bool& more);
  // Objects: begin_object, then next_key until it sets `more` false; the key view stays valid
  // until the next call on the reader.
  bool begin_object(std::string_view expected);
  bool next_key(std::string_view& key, bool& more);

  // A whole record, as an object or as its positional array.
  bool read_record(const RecordDesc& desc, void* record);

  // After the document: only white space may follow.
  bool finish();

  // Records a data error at the current position (no effect when one is already recorded).
  bool fail_data(std::string message);
  // While unwinding: the failing value sat under this key / at this list position.
  void add_path_key(std::string_view key);
  void add_path_index(std::size_t index);

  bool failed() const { return failed_; }
  DecodeError take_error();

 private:
  friend struct ReaderAccess;
  bool fail_syntax(std::string message);
  bool fail_at(ErrorKind kind, std::string message, std::size_t offset);
  bool wrong_type(std::string_view expected);
  bool parse_string_token(std::string& out);
  bool string_view_token(std::string_view& out);
  static constexpr std::size_t kStringFailed = std::string_view::npos;
  std::size_t scan_plain_run(std::size_t i);
  std::size_t decode_escape(std::size_t i, std::string& out);
  std::size_t decode_unicode_escape(std::size_t i, std::string& out);
  bool number_token(std::size_t& begin, std::size_t& end, bool& integral, bool& negative);
  bool enter();
  bool begin_container(char open, std::string_view expected);
  enum class Step : std::uint8_t { kClosed, kFirst, kAfterComma, kFailed };
  Step step_member(char close, char& next, std::string_view eof_text, std::string_view expected_text);
  bool charge(std::size_t bytes);
  void leave() { --depth_; }
  bool parse_any(nlohmann::json& out);
  bool parse_scalar(nlohmann::json& out, std::string_view& token);
  bool number_value(std::string_view& token, nlohmann::json& out);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::size_t budget_left_;
  bool failed_ = false;
  bool just_opened_ = false;  // the last token opened an array or object
  DecodeError error_;
  std::vector<std::string> path_;  // innermost first, built while unwinding
  std::string key_buffer_;         // a key that held escapes
};

// A generic value from text this program did not just write (a database column, a file, a peer),
// nested at most Reader::kMaxDepth deep so that no text can exhaust the stack. Keys in byte order,
// a repeated key: the later wins. The error is the reader's message with its position.
Result<nlohmann::json> parse_limited(std::string_view text);

}  // namespace tavrix::core::json
