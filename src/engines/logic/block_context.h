// What one block sees while it is evaluated: its inputs (wired source pins, then config numbers,
// then the block's default), its own state object, the clocks, the turn's tag values, the page's
// virtual memory and the pass's write list. The runner builds the input slots once per content
// change of the page, so a read during a pass is a scan of a few slots, never a map lookup.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "database/records/automation_records.h"

namespace tavrix::engines::logic {

using database::records::LogicNode;

// A block's outputs, pin name -> value, in the order the block sets them.
using OutputMap = std::vector<std::pair<std::string, double>>;

// Looks up one pin of an output map; nullptr when the block did not set it.
const double* find_output(const OutputMap& outputs, std::string_view pin);

// One tag write a block asks for. An empty type marks writes of blocks the engine does not know;
// they are never sent.
struct LogicWrite {
  std::string tag_id;
  std::string type;
  double value = 0;
};

using TagSnapshot = std::unordered_map<std::string, double>;
using VirtualMemory = std::unordered_map<std::string, double>;

struct LocalMinute {
  int hour = 0;
  int minute = 0;
};

// Time as blocks see it. Durations are measured on the steady clock, so a wall-clock step never
// fires or freezes a timer; the wall clock only seeds Random and tells Schedule the time of day.
class LogicClock {
 public:
  virtual ~LogicClock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC, whole milliseconds.
  virtual double wall_ms() const = 0;
  // Milliseconds on a clock that never goes back; its origin is arbitrary.
  virtual double steady_ms() const = 0;
  // Hour and minute of `wall_ms` in the computer's time zone.
  virtual LocalMinute local_minute(double wall_ms) const = 0;
};

class SystemLogicClock final : public LogicClock {
 public:
  double wall_ms() const override;
  double steady_ms() const override;
  LocalMinute local_minute(double wall_ms) const override;
};

// A node's memory between passes: its state object and its outputs as of its latest evaluation.
struct NodeRecord {
  nlohmann::json state = nlohmann::json::object();
  OutputMap outputs;
  bool evaluated = false;  // outputs are published only once the node has run (or been disabled)
};

// One input pin of a node as the last rebuild resolved it.
struct InputSlot {
  std::string pin;
  bool wired = false;
  const NodeRecord* source = nullptr;  // null: the wire's source node is not on the page
  std::string source_pin;
  std::optional<double> config_number;  // the config value under the pin name, when a JSON number
};

// Everything a pass hands to every block.
struct PassEnv {
  const TagSnapshot* tags = nullptr;
  VirtualMemory* virtual_memory = nullptr;
  std::vector<LogicWrite>* writes = nullptr;
  const LogicClock* clock = nullptr;
  std::uint64_t pass_count = 0;
};

class BlockContext {
 public:
  BlockContext(const LogicNode& node, const std::vector<InputSlot>& inputs, nlohmann::json& state,
               OutputMap& outputs, const PassEnv& env)
      : node_(node), inputs_(inputs), state_(state), outputs_(outputs), env_(env) {}

  const LogicNode& node() const { return node_; }

  // The wired source pin's value, else the config number under `pin`, else `fallback`.
  double input(std::string_view pin, double fallback) const;
  // A wire ends at `pin` (whether or not its source exists or has that output).
  bool wired(std::string_view pin) const;
  // The wired value or config number under `pin`, when either exists.
  std::optional<double> given(std::string_view pin) const;

  // Settings read straight from config; a wire into them has no effect.
  const nlohmann::json* config(std::string_view key) const;
  std::optional<double> config_number(std::string_view key) const;
  // The trimmed text of config "tagId", nullopt when it is not a text.
  std::optional<std::string> tag_id() const;

  // State: a missing key or a value of another kind reads as nullopt / false.
  std::optional<double> state_number(const char* key) const;
  bool state_flag(const char* key) const;
  std::optional<std::uint64_t> state_count(const char* key) const;
  // A number that is not finite is stored as null, so it reads back as missing.
  void set_number(const char* key, double v);
  void set_flag(const char* key, bool v) { state_[key] = v; }
  void set_count(const char* key, std::uint64_t v) { state_[key] = v; }
  void erase(const char* key) { state_.erase(key); }

  void out(std::string_view pin, double v) { outputs_.emplace_back(std::string(pin), v); }
  void out_flag(std::string_view pin, bool v) { out(pin, v ? 1.0 : 0.0); }

  double now() const { return env_.clock->steady_ms(); }
  double wall_now() const { return env_.clock->wall_ms(); }
  LocalMinute local_minute() const { return env_.clock->local_minute(env_.clock->wall_ms()); }

  const TagSnapshot& tags() const { return *env_.tags; }
  VirtualMemory& virtual_memory() const { return *env_.virtual_memory; }
  std::vector<LogicWrite>& writes() const { return *env_.writes; }
  std::uint64_t pass_count() const { return env_.pass_count; }

 private:
  const InputSlot* slot(std::string_view pin) const;

  const LogicNode& node_;
  const std::vector<InputSlot>& inputs_;
  nlohmann::json& state_;
  OutputMap& outputs_;
  const PassEnv& env_;
};

}  // namespace tavrix::engines::logic
