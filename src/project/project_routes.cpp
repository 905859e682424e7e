#include "project/project_routes.h"

#include "core/logging.h"
#include "http/body.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/router.h"
#include "http/status_reply.h"
#include "project/maintenance.h"
#include "project/project_log.h"
#include "project/project_switch.h"

namespace tavrix::project {

namespace records = database::records;
using json = nlohmann::json;

void register_project_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& tag_cache,
                             ProjectRouteOptions options) {
  router.post("/api/configure-project", [&pool, &tag_cache](http::Request& request) {
    auto payload = http::decode_body<records::ProjectPathPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    ProjectSwitch project_switch(pool, tag_cache);
    auto configured = project_switch.configure(payload.value->path);
    if (!configured) return http::status_error(configured.error());
    return http::status_success_message(*configured);
  });

  router.get("/api/project-file", [options](http::Request& request) {
    auto query = http::decode_query<records::ProjectFileQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    std::error_code ec;
    const std::filesystem::path folder = options.project_file_folder.value_or(std::filesystem::current_path(ec));
    // The same readers as GET /api/configs see its tokens in clear: the loopback API and an
    // administrator's session.
    const bool with_settings = request.server_type == http::ServerType::kLoopback || request.admin_session;
    auto text = read_served_project_file(query.value->name, folder, with_settings);
    if (!text) return http::status_error(text.error());
    return http::status_success(json{{"content", std::move(*text)}});
  });

  router.post("/api/clean-history", [&pool](http::Request& request) {
    // The body names a project, but the history emptied is always that of the open database.
    auto payload = http::decode_body<records::ProjectPathPayload>(request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    Status cleaned;
    {
      auto guard = pool.read_pool();
      cleaned = clean_history(guard.pool());
    }
    if (!cleaned) return http::status_error(cleaned.error());
    return http::status_success_message(kHistoryCleanedText);
  });

  router.post("/api/vacuum-db", [&pool](http::Request&) {
    Status vacuumed;
    {
      auto guard = pool.read_pool();
      vacuumed = vacuum_database(guard.pool());
    }
    if (!vacuumed) return http::status_error(vacuumed.error());
    return http::status_success_message(kVacuumDoneText);
  });

  // Both only acknowledge: the front end calls them before it renames or deletes a folder and
  // before it quits, and depends on no effect.
  router.post("/api/close-project",
              [](http::Request&) { return http::status_success_message(kConnectionsClosedText); });
  router.post("/api/shutdown", [](http::Request&) { return http::status_success(); });
}

}  // namespace tavrix::project
