// Helpers shared by the logic engine tests: a clock the test sets, and pages built in code.
#pragma once
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engines/logic/block_context.h"
#include "engines/logic/logic_page.h"

namespace tavrix::engines::logic::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

// Both clocks read the same settable time; the time of day is taken in UTC so cases do not
// depend on the machine's zone.
class FakeClock final : public LogicClock {
 public:
  double t = 0;
  double wall_ms() const override { return t; }
  double steady_ms() const override { return t; }
  LocalMinute local_minute(double wall_ms) const override {
    const std::time_t s = static_cast<std::time_t>(wall_ms / 1000.0);
    std::tm tm{};
    gmtime_r(&s, &tm);
    return {tm.tm_hour, tm.tm_min};
  }
};

inline LogicNode node(std::string id, std::string type, nlohmann::json config = nlohmann::json::object()) {
  LogicNode n;
  n.id = std::move(id);
  n.type = std::move(type);
  for (auto& [k, v] : config.items()) n.config[k] = v;
  return n;
}

inline LogicConnection wire(std::string from, std::string from_pin, std::string to, std::string to_pin) {
  LogicConnection c;
  c.id = from + "." + from_pin + "->" + to + "." + to_pin;
  c.from_node = std::move(from);
  c.from_pin = std::move(from_pin);
  c.to_node = std::move(to);
  c.to_pin = std::move(to_pin);
  return c;
}

inline double output(const LogicPage& page, const std::string& id, const std::string& pin) {
  const auto& outputs = page.records().at(id).outputs;
  const double* v = find_output(outputs, pin);
  return v ? *v : std::nan("");
}

}  // namespace tavrix::engines::logic::testing
