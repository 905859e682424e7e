// GET and POST /api/configs over the configuration store of the current project.
#pragma once

namespace tavrix::http { class Router; }

namespace tavrix::database {

class SwappableDbPool;

void register_config_routes(http::Router& router, SwappableDbPool& pool);

}  // namespace tavrix::database
