// The project routes of the HTTP API: the project switch and the maintenance routes.
#pragma once
#include <filesystem>
#include <optional>

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::http { class Router; }

namespace tavrix::project {

struct ProjectRouteOptions {
  // Where GET /api/project-file reads; nullopt: the working folder at the time of the request.
  std::optional<std::filesystem::path> project_file_folder;
};

void register_project_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& tag_cache,
                             ProjectRouteOptions options = {});

}  // namespace tavrix::project
