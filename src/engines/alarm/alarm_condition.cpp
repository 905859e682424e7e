/*
 * Turns a rule's stored threshold into a number and applies the rule's operator to a value and
 * that number.
 */
#include "engines/alarm/alarm_condition.h"

#include <cmath>

#include "core/number_text.h"

namespace tavrix::engines::alarm {

double threshold_value(const database::records::Threshold& threshold) {
  if (threshold.is_number()) return threshold.number();
  return core::parse_f64(threshold.text()).value_or(0.0);
}

bool condition_holds(std::string_view condition, double v, double t) {
  if (condition == ">") return v > t;
  if (condition == ">=") return v >= t;
  if (condition == "<") return v < t;
  if (condition == "<=") return v <= t;
  // With the tolerance of 1e-5, 5.000001 equals 5 and 5.001 does not. The "!=" branch is the exact
  // complement for ordinary numbers.
  if (condition == "==" || condition == "=") return std::fabs(v - t) < kEqualityTolerance;
  if (condition == "!=" || condition == "<>") return std::fabs(v - t) >= kEqualityTolerance;
  return false;
}

}  // namespace tavrix::engines::alarm
