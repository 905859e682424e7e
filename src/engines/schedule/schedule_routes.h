// The schedule routes: POST /api/schedule (create or replace), GET and DELETE
// /api/schedule/{schedule_id}, GET /api/schedules. `data` is stored as given, re-serialised
// compactly with its keys in byte order; only the engine reads it as ScheduleData.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::http { class Router; }

namespace tavrix::engines::schedule {

// The stored text of a schedule's data: "{}" for none.
std::string stored_schedule_data(const nlohmann::json* data);

void register_schedule_routes(http::Router& router, database::SwappableDbPool& pool);

}  // namespace tavrix::engines::schedule
