// Argument decoding of IPC commands: each command declares its camelCase keys with a type and
// presence; a call whose arguments do not fit is rejected before the command's body runs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::ipc {

enum class ArgType { kText, kBool, kU8, kU16, kU32, kU64, kI32, kI64, kF64, kObject, kList, kAny };

struct ArgSpec {
  std::string key;
  ArgType type = ArgType::kAny;
  bool optional = false;  // a missing key or null is then "absent"
};

inline ArgSpec required(std::string key, ArgType type) { return {std::move(key), type, false}; }
inline ArgSpec optional(std::string key, ArgType type) { return {std::move(key), type, true}; }

// Arguments that passed their declarations. Getters of a declared required key never fail; an
// absent optional key gives nullopt.
class Args {
 public:
  Args() = default;
  explicit Args(nlohmann::json values) : values_(std::move(values)) {}

  bool has(std::string_view key) const;
  const nlohmann::json& value(std::string_view key) const;  // null when absent

  std::string text(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::uint64_t unsigned_int(std::string_view key) const;
  std::int64_t signed_int(std::string_view key) const;
  double number(std::string_view key) const;

  std::optional<std::string> opt_text(std::string_view key) const;
  std::optional<bool> opt_boolean(std::string_view key) const;
  std::optional<std::uint64_t> opt_unsigned_int(std::string_view key) const;
  std::optional<std::int64_t> opt_signed_int(std::string_view key) const;
  std::optional<double> opt_number(std::string_view key) const;

 private:
  nlohmann::json values_ = nlohmann::json::object();  // only declared, present keys
};

// Checks `args` against the declarations in order; the first misfit rejects the call.
Result<Args> decode_args(std::string_view command, const std::vector<ArgSpec>& specs, const nlohmann::json& args);

std::string missing_argument_text(std::string_view command, std::string_view key);
std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view detail);

}  // namespace tavrix::ipc
