// POST /api/control (logic_control) and POST /api/control-feedback on the API router. Both take
// a ControlPayload {tag_group or "type", id, value}; a body that does not decode is refused by
// the body reader before either runs.
#pragma once
#include "tags/control/logic_control.h"

namespace tavrix::http { class Router; }

namespace tavrix::tags::control {

// `options.modbus` names the application's write queue and connector, which must outlive the
// router; `options.web_control_allowed` reads the web server's allow_control setting.
void register_control_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& cache,
                             ControlOptions options);

// The feedback of a write a client made by its own means: stored as posted (no device, no
// expression, no scale, no web gate).
Status control_feedback(const database::SwappableDbPool& pool, core::TagCache& cache, const std::string& tag_group,
                        const std::string& id, double value);

}  // namespace tavrix::tags::control
