// The ordered writer: compact JSON with the keys in the order they are written, for records
// whose field order is fixed. Generic replies use nlohmann::json instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/number_text.h"

namespace tavrix::core::json {

enum class InvalidUtf8 { kReplace, kReject };

// Appends `text` as a JSON string literal (escapes of a standard compact writer: ", \, control
// characters). Text that is not UTF-8 gets U+FFFD (kReplace), or makes the call return false with
// `out` unchanged (kReject).
bool append_json_string(std::string& out, std::string_view text, InvalidUtf8 invalid = InvalidUtf8::kReplace);

// f32 fields: the f64 form of the shortest digits that read back to the same float.
using core::json_number_f32;

class JsonWriter {
 public:
  // 128 bytes hold a small batch without growing the buffer.
  static constexpr std::size_t kReserveBytes = 128;

  JsonWriter() { out_.reserve(kReserveBytes); }

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view text);  // invalid UTF-8 becomes U+FFFD
  JsonWriter& boolean(bool v);
  JsonWriter& f64(double v);  // shortest with ".0"; null when not finite
  JsonWriter& f32(float v);
  JsonWriter& u64(std::uint64_t v);
  JsonWriter& i64(std::int64_t v);
  JsonWriter& null();
  JsonWriter& any(const nlohmann::json& value);  // compact, keys in byte order

  // A key and its value; the optional forms either leave the key out or write null.
  JsonWriter& field(std::string_view name, std::string_view text) { return key(name).string(text); }
  JsonWriter& field(std::string_view name, const char* text) { return key(name).string(text); }
  JsonWriter& field(std::string_view name, const std::string& text) { return key(name).string(text); }
  JsonWriter& field(std::string_view name, bool v) { return key(name).boolean(v); }
  JsonWriter& field_f64(std::string_view name, double v) { return key(name).f64(v); }
  JsonWriter& field_u64(std::string_view name, std::uint64_t v) { return key(name).u64(v); }
  JsonWriter& field_i64(std::string_view name, std::int64_t v) { return key(name).i64(v); }
  JsonWriter& field_any(std::string_view name, const nlohmann::json& v) { return key(name).any(v); }
  JsonWriter& field_if(std::string_view name, const std::optional<std::string>& text);
  JsonWriter& field_if(std::string_view name, const std::optional<nlohmann::json>& value);
  JsonWriter& field_or_null(std::string_view name, const std::optional<std::string>& text);
  JsonWriter& field_or_null(std::string_view name, const std::optional<std::uint32_t>& v);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void separate();

  std::string out_;
  bool need_comma_ = false;
};

}  // namespace tavrix::core::json
