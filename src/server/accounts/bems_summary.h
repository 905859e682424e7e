// The energy-management summary (GET /api/bems/dashboard) and its two targets
// (POST /api/bems/settings): figures from the current values of the tags that carry an energy
// category, the monthly chart from their recorded history of this year and the last.
#pragma once
#include <chrono>

#include <nlohmann/json.hpp>

#include "database/pool.h"

namespace tavrix::server::accounts {

inline constexpr const char* kBemsTargetPowerKey = "bems_target_power";
inline constexpr const char* kBemsTargetCostKey = "bems_target_cost";
inline constexpr const char* kBemsTargetNotFiniteText = "Energy targets must be finite numbers";

// The reply's "data". `now` gives the current local year.
nlohmann::json build_bems_summary(const database::Pool& pool, std::chrono::system_clock::time_point now);

}  // namespace tavrix::server::accounts
