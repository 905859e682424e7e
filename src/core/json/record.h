// The one strict JSON decoder of the program's records. A record is declared once as a table of
// field descriptors (a record of scalars can also be written from it); the decoder reads the text
// straight into the record (no DOM in between),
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
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/reader.h"
#include "core/json/writer.h"
#include "core/result.h"

namespace tavrix::core::json {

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
  // Writes the member's value; null for types only read (lists, maps, records, any value).
  void (*write)(JsonWriter& writer, const void* record) = nullptr;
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
  static void write(JsonWriter& w, const std::string& v) { w.string(v); }
};
template <> struct Codec<bool> {
  static bool read(Reader& r, bool& out) { return r.read_bool(out); }
  static bool read_text(std::string_view text, bool& out, std::string& reason);
  static void write(JsonWriter& w, bool v) { w.boolean(v); }
};
template <> struct Codec<std::uint8_t> {
  static void write(JsonWriter& w, std::uint8_t v) { w.u64(v); }
  static bool read(Reader& r, std::uint8_t& out) {
    std::uint64_t v = 0;
    if (!r.read_unsigned(v, 0xFF, "u8")) return false;
    out = static_cast<std::uint8_t>(v);
    return true;
  }
};
template <> struct Codec<std::uint16_t> {
  static void write(JsonWriter& w, std::uint16_t v) { w.u64(v); }
  static bool read(Reader& r, std::uint16_t& out) {
    std::uint64_t v = 0;
    if (!r.read_unsigned(v, 0xFFFF, "u16")) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
  }
};
template <> struct Codec<std::uint32_t> {
  static void write(JsonWriter& w, std::uint32_t v) { w.u64(v); }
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
  static void write(JsonWriter& w, std::uint64_t v) { w.u64(v); }
};
template <> struct Codec<double> {
  static bool read(Reader& r, double& out) { return r.read_f64(out); }
  static void write(JsonWriter& w, double v) { w.f64(v); }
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
  if constexpr (requires(JsonWriter& w, const Value& v) { Codec<Value>::write(w, v); }) {
    d.write = [](JsonWriter& w, const void* record) {
      Codec<Value>::write(w, static_cast<const Owner*>(record)->*Member);
    };
  }
  return d;
}

// A record as an object with every declared field, in table order. Every field's type must be
// one that can be written (text, bool, unsigned, double).
void write_record(JsonWriter& writer, const RecordDesc& desc, const void* record);
template <Record T>
void write_record(JsonWriter& writer, const T& record) {
  write_record(writer, RecordTraits<T>::desc(), &record);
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
// `budget_bytes` bounds the memory the decoded value may take (see Reader).
template <class T>
DecodeOutcome<T> decode_document(std::string_view text, std::size_t budget_bytes = Reader::kUnlimited) {
  DecodeOutcome<T> outcome;
  // A text long enough to pass the budget is measured first, building nothing: a document refused
  // for its decoded size then costs no more than its own bytes, however many arrive at once.
  if (Reader::may_exceed(text.size(), budget_bytes)) {
    Reader measure(text, budget_bytes);
    if (!measure.skip_value()) {
      DecodeError error = measure.take_error();
      if (error.kind == ErrorKind::kTooLarge) {
        outcome.error = std::move(error);
        return outcome;
      }
      // Any other fault is reported by the decode itself, with the record's own path and wording.
    }
  }
  Reader reader(text, budget_bytes);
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

}  // namespace tavrix::core::json
