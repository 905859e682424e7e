/*
 * Checks the JSON arguments of a command against its declared specs and gives typed access to the
 * accepted ones. decode_args walks the specs, tests each value with fits and copies it into a
 * fresh object that becomes the Args; on a misfit, expected_text and found_text word the error.
 * The getters then read that object without checking types or ranges again, so a command should
 * read each key with the getter that matches its declared type.
 */
#include "ipc/args.h"

#include <limits>

namespace tavrix::ipc {

namespace {

using json = nlohmann::json;

const char* expected_text(ArgType type) {
  // There is no default case, so a compiler that warns about unhandled enum values can point to a
  // new ArgType without a text.
  switch (type) {
    case ArgType::kText: return "text";
    case ArgType::kBool: return "a boolean";
    case ArgType::kU8: return "an unsigned 8-bit integer";
    case ArgType::kU16: return "an unsigned 16-bit integer";
    case ArgType::kU32: return "an unsigned 32-bit integer";
    case ArgType::kU64: return "an unsigned 64-bit integer";
    case ArgType::kI32: return "a 32-bit integer";
    case ArgType::kI64: return "a 64-bit integer";
    case ArgType::kF64: return "a number";
    case ArgType::kObject: return "an object";
    case ArgType::kList: return "a list";
    case ArgType::kAny: return "any value";
  }
  return "a value";
}

std::string found_text(const json& v) {
  switch (v.type()) {
    case json::value_t::string: return "text " + v.dump();
    case json::value_t::boolean: return std::string("boolean ") + (v.get<bool>() ? "true" : "false");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer " + v.dump();
    case json::value_t::number_float: return "number " + v.dump();
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    default: return "null";
  }
}

// Whole numbers within [lo, hi]; a fraction, even .0, is not an integer.
bool integer_in(const json& v, long double lo, long double hi) {
  // The JSON library also reports unsigned values as integers, so they are tested first. The lower
  // bound is skipped for them, which holds because no caller passes one above zero. For kU8, 300
  // fails against 255 here, and -1 fails against 0 in the signed branch. The bounds are long
  // double because no 64-bit integer type spans both the signed minimum and the unsigned maximum.
  if (v.is_number_unsigned()) return static_cast<long double>(v.get<std::uint64_t>()) <= hi;
  if (v.is_number_integer()) {
    const auto n = static_cast<long double>(v.get<std::int64_t>());
    return n >= lo && n <= hi;
  }
  return false;
}

bool fits(ArgType type, const json& v) {
  switch (type) {
    case ArgType::kText: return v.is_string();
    case ArgType::kBool: return v.is_boolean();
    case ArgType::kU8: return integer_in(v, 0, std::numeric_limits<std::uint8_t>::max());
    case ArgType::kU16: return integer_in(v, 0, std::numeric_limits<std::uint16_t>::max());
    case ArgType::kU32: return integer_in(v, 0, std::numeric_limits<std::uint32_t>::max());
    case ArgType::kU64: return integer_in(v, 0, static_cast<long double>(std::numeric_limits<std::uint64_t>::max()));
    case ArgType::kI32:
      return integer_in(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case ArgType::kI64:
      return integer_in(v, static_cast<long double>(std::numeric_limits<std::int64_t>::min()),
                        static_cast<long double>(std::numeric_limits<std::int64_t>::max()));
    // Integers pass too: 5 is accepted and number() returns it as 5.0.
    case ArgType::kF64: return v.is_number();
    case ArgType::kObject: return v.is_object();
    case ArgType::kList: return v.is_array();
    case ArgType::kAny: return true;
  }
  return false;
}

// A static value, so that Args::value can return a reference that stays valid for an absent key.
const json& null_value() {
  static const json kNull;
  return kNull;
}

}  // namespace

std::string missing_argument_text(std::string_view command, std::string_view key) {
  return "command `" + std::string(command) + "` is missing the required argument `" + std::string(key) + "`";
}

std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view detail) {
  return "invalid argument `" + std::string(key) + "` of command `" + std::string(command) + "`: " + std::string(detail);
}

// Null arguments count as an empty object, so they pass when no key is required. Keys without a
// spec are dropped silently, not rejected.
Result<Args> decode_args(std::string_view command, const std::vector<ArgSpec>& specs, const json& args) {
  if (!args.is_object() && !args.is_null()) {
    return make_error("command `" + std::string(command) + "` takes its arguments as a JSON object");
  }
  json values = json::object();
  for (const auto& spec : specs) {
    const json* v = nullptr;
    if (args.is_object()) {
      auto it = args.find(spec.key);
      if (it != args.end()) v = &*it;
    }
    // Null is treated as missing even for a required kAny key. Since nulls are never stored, has()
    // on the decoded Args means a real value is there.
    if (v == nullptr || v->is_null()) {
      if (spec.optional) continue;
      return make_error(missing_argument_text(command, spec.key));
    }
    // For a kU8 key "count" holding 300, the detail reads "expected an unsigned 8-bit integer,
    // found integer 300".
    if (!fits(spec.type, *v)) {
      return make_error(invalid_argument_text(command, spec.key,
                                              std::string("expected ") + expected_text(spec.type) + ", found " + found_text(*v)));
    }
    values[spec.key] = *v;
  }
  return Args(std::move(values));
}

bool Args::has(std::string_view key) const { return values_.contains(key); }

const json& Args::value(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? null_value() : *it;
}

// On an absent key these getters convert a null, which makes the JSON library throw; optional keys
// need the opt_ forms. Integer conversion is unchecked: -1 read through unsigned_int becomes
// 18446744073709551615.
std::string Args::text(std::string_view key) const { return value(key).get<std::string>(); }
bool Args::boolean(std::string_view key) const { return value(key).get<bool>(); }
std::uint64_t Args::unsigned_int(std::string_view key) const { return value(key).get<std::uint64_t>(); }
std::int64_t Args::signed_int(std::string_view key) const { return value(key).get<std::int64_t>(); }
double Args::number(std::string_view key) const { return value(key).get<double>(); }

std::optional<std::string> Args::opt_text(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return text(key);
}
std::optional<bool> Args::opt_boolean(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return boolean(key);
}
std::optional<std::uint64_t> Args::opt_unsigned_int(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return unsigned_int(key);
}
std::optional<std::int64_t> Args::opt_signed_int(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return signed_int(key);
}
std::optional<double> Args::opt_number(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return number(key);
}

}  // namespace tavrix::ipc
