// The comparison of one alarm rule: its threshold as a number and its condition operator.
#pragma once
#include <string_view>

#include "database/records/automation_records.h"

namespace tavrix::engines::alarm {

// Equality operators compare within this distance: values come from float registers and
// scales, so exact equality would almost never hold.
inline constexpr double kEqualityTolerance = 1e-5;

// A JSON number as it is; a text parsed strictly as a number, 0 when it is not one.
double threshold_value(const database::records::Threshold& threshold);

// ">", ">=", "<", "<=", "==" or "=", "!=" or "<>", compared exactly (no trimming); any other
// operator is never active. Every comparison with NaN is false.
bool condition_holds(std::string_view condition, double value, double threshold);

}  // namespace tavrix::engines::alarm
