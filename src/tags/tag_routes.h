// The tag store's routes on the API router: listing, count, upsert, edit and delete, history,
// and the log-only tag write.
#pragma once
#include <string>

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::http { class Router; }

namespace tavrix::tags {

class TagCsvBackup;

inline constexpr const char* kTagCountFailed = "Failed to count tags";

void register_tag_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& cache,
                         TagCsvBackup& backup);

// The console line of POST /api/tags/write: "[API] write_tag T1 = 1".
std::string write_tag_line(const std::string& tag_name, double value);

}  // namespace tavrix::tags
