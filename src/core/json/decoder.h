// The one strict JSON decoder of the program's records. A record is declared once as a table of
// field descriptors; the decoder reads the text straight into the record (no DOM in between),
// refuses repeated declared keys, skips undeclared ones, accepts the positional array form and
// stops at the first problem with one error text ending in " at line L column C".
//
// Declaring a record (in a .cpp, beside the record's other declarations):
//
//   TAVRIX_JSON_RECORD(ns::RtuConfig);        // in the header, at global scope
//   const RecordDesc& RecordTraits<ns::RtuConfig>::desc() {
//     static const FieldDesc fields[] = {
//         field<&RtuConfig::port>("port"),
//         field<&RtuConfig::baud_rate>("baudRate", Presence::kOptional),
//     };
//     static const RecordDesc d{"RtuConfig", fields};
//     return d;
//   }
//
// Member types: std::string (text), bool, std::uint8_t/16/32/64 (exact unsigned integers),
// double (f64), std::vector<X> (list), std::map<std::string, X> (map, later key wins),
// nlohmann::json (any), NumberOrText, another declared record, and std::optional<X> for
// optional fields. A defaulted field takes its default from the member's initialiser.
#pragma once
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::core::json {

// Syntax errors are bad JSON; data errors are valid JSON that does not fit the record.
enum class ErrorKind : std::uint8_t { kSyntax, kData };

struct DecodeError {
  ErrorKind kind = ErrorKind::kSyntax;
  std::string path;     // "tags[2].value"; empty for a failure of the document's record itself
  std::string message;  // "invalid type: integer `9600`, expected a string at line 1 column 30"
  // The path, ": " and the message; the message alone when there is no path.
  std::string text() const { return path.empty() ? message : path + ": " + message; }
};

enum class Presence : std::uint8_t {
  kRequired,  // missing -> "missing field `k`"
  kOptional,  // missing or null -> absent (member is std::optional)
  kDefault,   // missing -> the member's initialiser; null refused
};

class Reader;

// One field of a record: its key (and second key), presence and type-erased readers.
struct FieldDesc {
  std::string_view key;
  std::string_view second_key;  // empty when the field has only one key
  Presence presence = Presence::kRequired;
  bool (*read)(Reader& reader, void* record) = nullptr;
  // Reads the field from a query-string value; null for types a query cannot carry. On
  // failure `reason` gets the text ("provided string was not `true` or `false`").
  bool (*read_text)(std::string_view text, void* record, std::string& reason) = nullptr;
};

struct RecordDesc {
  std::string_view name;  // "ModbusBlock": described as "struct ModbusBlock"
  std::span<const FieldDesc> fields;

  // The field `key` names (by its key or second key); fields.size() when none.
  std::size_t index_of(std::string_view key) const;
  // The first required field whose bit is clear in `seen`; fields.size() when none.
  std::size_t first_missing(std::uint64_t seen) const;
};

// Specialised once per record (TAVRIX_JSON_RECORD, written at global scope after the struct)
// with desc() defined in the record's .cpp.
template <class T>
struct RecordTraits;

template <class T>
concept Record = requires { { RecordTraits<T>::desc() } -> std::same_as<const RecordDesc&>; };

#define TAVRIX_JSON_RECORD(Type)                              \
  template <>                                                 \
  struct tavrix::core::json::RecordTraits<Type> {             \
    static const ::tavrix::core::json::RecordDesc& desc();    \
  }

// A value given either as a JSON number (tried first) or as a JSON string; anything else fails
// with "data did not match any variant of untagged enum {name}".
struct NumberOrText {
  std::variant<double, std::string> value = 0.0;
  bool is_number() const { return value.index() == 0; }
  double number() const { return std::get<0>(value); }
  const std::string& text() const { return std::get<1>(value); }
  bool operator==(const NumberOrText&) const = default;
};

// The cursor over one JSON document. Errors are recorded in the reader (first one wins) and
// every read returns false once one is recorded; the path is added while the error unwinds.
class Reader {
 public:
  static constexpr int kMaxDepth = 128;

  explicit Reader(std::string_view text) : text_(text) {}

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
  bool number_token(std::size_t& begin, std::size_t& end, bool& integral, bool& negative);
  bool enter();
  void leave() { --depth_; }
  bool parse_any(nlohmann::json& out);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  bool just_opened_ = false;  // the last token opened an array or object
  DecodeError error_;
  std::vector<std::string> path_;  // innermost first, built while unwinding
  std::string key_buffer_;         // a key that held escapes
};

// How each member type is read; records use the primary template.
template <class T>
struct Codec {
  static bool read(Reader& r, T& out)
    requires Record<T>
  {
    return r.read_record(RecordTraits<T>::desc(), &out);
  }
};

template <> struct Codec<std::string> {
  static bool read(Reader& r, std::string& out) { return r.read_string(out); }
  static bool read_text(std::string_view text, std::string& out, std::string& reason);
};
template <> struct Codec<bool> {
  static bool read(Reader& r, bool& out) { return r.read_bool(out); }
  static bool read_text(std::string_view text, bool& out, std::string& reason);
};
template <> struct Codec<std::uint8_t> {
  static bool read(Reader& r, std::uint8_t& out) {
    std::uint64_t v = 0;
    if (!r.read_unsigned(v, 0xFF, "u8")) return false;
    out = static_cast<std::uint8_t>(v);
    return true;
  }
};
template <> struct Codec<std::uint16_t> {
  static bool read(Reader& r, std::uint16_t& out) {
    std::uint64_t v = 0;
    if (!r.read_unsigned(v, 0xFFFF, "u16")) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
  }
};
template <> struct Codec<std::uint32_t> {
  static bool read(Reader& r, std::uint32_t& out) {
    std::uint64_t v = 0;
    if (!r.read_unsigned(v, 0xFFFFFFFFu, "u32")) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
  }
};
template <> struct Codec<std::uint64_t> {
  static bool read(Reader& r, std::uint64_t& out) { return r.read_unsigned(out, UINT64_MAX, "u64"); }
  static bool read_text(std::string_view text, std::uint64_t& out, std::string& reason);
};
template <> struct Codec<double> {
  static bool read(Reader& r, double& out) { return r.read_f64(out); }
};
template <> struct Codec<nlohmann::json> {
  static bool read(Reader& r, nlohmann::json& out) { return r.read_any(out); }
};

template <class X>
struct Codec<std::optional<X>> {
  static bool read(Reader& r, std::optional<X>& out) {
    if (r.take_null()) {
      out.reset();
      return true;
    }
    if (r.failed()) return false;
    out.emplace();
    return Codec<X>::read(r, *out);
  }
  static bool read_text(std::string_view text, std::optional<X>& out, std::string& reason)
    requires requires(X x, std::string s) { Codec<X>::read_text(text, x, s); }
  {
    out.emplace();
    return Codec<X>::read_text(text, *out, reason);
  }
};

template <class X>
struct Codec<std::vector<X>> {
  static bool read(Reader& r, std::vector<X>& out) {
    out.clear();
    if (!r.begin_array("a sequence")) return false;
    bool more = false;
    while (r.next_element(more) && more) {
      if constexpr (std::is_same_v<X, bool>) {  // vector<bool> hands out proxies
        bool v = false;
        if (!Codec<bool>::read(r, v)) {
          r.add_path_index(out.size());
          return false;
        }
        out.push_back(v);
      } else if (!Codec<X>::read(r, out.emplace_back())) {
        r.add_path_index(out.size() - 1);
        return false;
      }
    }
    return !r.failed();
  }
};

template <class X>
struct Codec<std::map<std::string, X>> {
  static bool read(Reader& r, std::map<std::string, X>& out) {
    out.clear();
    if (!r.begin_object("a map")) return false;
    std::string_view key;
    bool more = false;
    while (r.next_key(key, more) && more) {
      std::string owned(key);
      X value{};
      if (!Codec<X>::read(r, value)) {
        r.add_path_key(owned);
        return false;
      }
      out.insert_or_assign(std::move(owned), std::move(value));  // a repeated key: later wins
    }
    return !r.failed();
  }
};

namespace detail {
template <class M>
struct MemberOf;
template <class T, class V>
struct MemberOf<V T::*> {
  using Owner = T;
  using Value = V;
};
}  // namespace detail

// The descriptor of one member; Member is a pointer to member (&Record::field).
template <auto Member>
FieldDesc field(std::string_view key, Presence presence = Presence::kRequired,
                std::string_view second_key = {}) {
  using Owner = typename detail::MemberOf<decltype(Member)>::Owner;
  using Value = typename detail::MemberOf<decltype(Member)>::Value;
  FieldDesc d;
  d.key = key;
  d.second_key = second_key;
  d.presence = presence;
  d.read = [](Reader& r, void* record) { return Codec<Value>::read(r, static_cast<Owner*>(record)->*Member); };
  if constexpr (requires(Value v, std::string s) { Codec<Value>::read_text(std::string_view{}, v, s); }) {
    d.read_text = [](std::string_view text, void* record, std::string& reason) {
      return Codec<Value>::read_text(text, static_cast<Owner*>(record)->*Member, reason);
    };
  }
  return d;
}

// A number-or-text type derives from NumberOrText and names itself with kEnumName.
template <class T>
  requires std::derived_from<T, NumberOrText>
struct Codec<T> {
  static bool read(Reader& r, T& out) { return r.read_number_or_text(out, T::kEnumName); }
};

// The outcome of decoding one whole document.
template <class T>
struct DecodeOutcome {
  std::optional<T> value;
  DecodeError error;
  explicit operator bool() const { return value.has_value(); }
};

// Decodes the whole text as one T (a record, or a list or map of records).
template <class T>
DecodeOutcome<T> decode_document(std::string_view text) {
  DecodeOutcome<T> outcome;
  Reader reader(text);
  T value{};
  if (Codec<T>::read(reader, value) && reader.finish()) {
    outcome.value.emplace(std::move(value));
  } else {
    outcome.error = reader.take_error();
  }
  return outcome;
}

// The same for the engines' readers: the value, or the error text (the message with its
// position, no path: only request bodies name the failing field) for their console lines.
template <class T>
Result<T> decode(std::string_view text) {
  auto outcome = decode_document<T>(text);
  if (!outcome) return make_error(outcome.error.message);
  return std::move(*outcome.value);
}

// A query-string failure: the key whose value failed (empty for a missing or duplicate key)
// and the reason without any position.
struct QueryError {
  std::string path;
  std::string message;
  std::string text() const { return path.empty() ? message : path + ": " + message; }
};

// Decodes application/x-www-form-urlencoded pairs into a record whose fields all carry
// read_text; nullopt on success.
std::optional<QueryError> decode_query_record(std::string_view raw_query, const RecordDesc& desc,
                                              void* record);

template <class T>
  requires Record<T>
Result<T> decode_query_string(std::string_view raw_query, QueryError* error_out = nullptr) {
  T value{};
  if (auto error = decode_query_record(raw_query, RecordTraits<T>::desc(), &value)) {
    if (error_out) *error_out = *error;
    return make_error(error->text());
  }
  return value;
}

}  // namespace tavrix::core::json
