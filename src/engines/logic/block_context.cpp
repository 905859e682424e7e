/*
 * Gives a block its inputs, settings and state during a pass, and gives the engine its clock.
 * Inputs are resolved on each read through slot and given, so outputs a source has just set are
 * visible at once. State lives in a JSON object, and its readers check the stored kind, so each
 * setter needs the matching reader.
 */
#include "engines/logic/block_context.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/clock.h"
#include "core/text.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

template <class Clock>
double millis_of(typename Clock::time_point t) {
  // Split as integers because nanoseconds since 1970 exceed the 53 bits a double holds exactly.
  // 1234567890 ns gives 1 second and 234567890 ns, so 1000 + 234 = 1234 ms.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  // Whole seconds x 1000 plus the nanoseconds / 1,000,000, rounded down.
  const auto seconds = ns / 1'000'000'000;
  const auto rest = ns % 1'000'000'000;
  return static_cast<double>(seconds) * 1000.0 + static_cast<double>(rest / 1'000'000);
}

}  // namespace

// The first match wins, so a pin set twice keeps showing its first value. The pointer is valid
// only until the map is changed.
const double* find_output(const OutputMap& outputs, std::string_view pin) {
  for (const auto& [name, value] : outputs)
    if (name == pin) return &value;
  return nullptr;
}

double SystemLogicClock::wall_ms() const { return millis_of<std::chrono::system_clock>(core::wall_now()); }

double SystemLogicClock::steady_ms() const { return millis_of<std::chrono::steady_clock>(core::steady_now()); }

LocalMinute SystemLogicClock::local_minute(double wall_ms) const {
  // Floored before the cast, which alone would round toward zero: -500 ms belongs to second -1,
  // not 0.
  const std::time_t seconds = static_cast<std::time_t>(saturate_i64(std::floor(wall_ms / 1000.0)));
  std::tm local{};
  // A time that cannot be converted reads as 00:00.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  return {local.tm_hour, local.tm_min};
}

const InputSlot* BlockContext::slot(std::string_view pin) const {
  for (const auto& s : inputs_)
    if (s.pin == pin) return &s;
  return nullptr;
}

std::optional<double> BlockContext::given(std::string_view pin) const {
  const InputSlot* s = slot(pin);
  if (s == nullptr) return std::nullopt;
  if (s->wired && s->source != nullptr) {
    // A source evaluated earlier in this pass already holds its fresh outputs; one later in the
    // order (on or behind a cycle) still holds the previous pass's.
    if (const double* v = find_output(s->source->outputs, s->source_pin)) return *v;
  }
  // Also reached by a wired pin whose source is absent or has not set that output, so a config
  // number of 5 still stands in before the block's default does.
  return s->config_number;
}

double BlockContext::input(std::string_view pin, double fallback) const { return given(pin).value_or(fallback); }

bool BlockContext::wired(std::string_view pin) const {
  const InputSlot* s = slot(pin);
  return s != nullptr && s->wired;
}

const nlohmann::json* BlockContext::config(std::string_view key) const {
  auto it = node_.config.find(std::string(key));
  return it == node_.config.end() ? nullptr : &it->second;
}

std::optional<double> BlockContext::config_number(std::string_view key) const {
  const nlohmann::json* v = config(key);
  if (v == nullptr || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string> BlockContext::tag_id() const {
  const nlohmann::json* v = config("tagId");
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return std::string(core::trim(v->get_ref<const std::string&>()));
}

std::optional<double> BlockContext::state_number(const char* key) const {
  auto it = state_.find(key);
  if (it == state_.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

bool BlockContext::state_flag(const char* key) const {
  auto it = state_.find(key);
  return it != state_.end() && it->is_boolean() && it->get<bool>();
}

// Accepts only integers stored as unsigned, as set_count does; a 3 stored through set_number is
// floating point and reads as missing here. The reverse works: state_number also reads counts.
std::optional<std::uint64_t> BlockContext::state_count(const char* key) const {
  auto it = state_.find(key);
  if (it == state_.end() || !it->is_number_unsigned()) return std::nullopt;
  return it->get<std::uint64_t>();
}

void BlockContext::set_number(const char* key, double v) {
  if (std::isfinite(v)) {
    state_[key] = v;
  } else {
    // Overwrites the old entry, so an earlier number cannot be read back as if it were current.
    state_[key] = nullptr;
  }
}

}  // namespace tavrix::engines::logic
