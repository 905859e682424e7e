#include "tags/tag_edit.h"

#include "core/logging.h"
#include "core/tag_cache.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "tags/database_error.h"
#include "tags/log_target.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_upsert.h"

namespace tavrix::tags {

namespace {
auto log() { return core::logger(kTagsLogTarget); }
}  // namespace

http::Response save_tag(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup, const std::string& tag_key,
                        const nlohmann::json& body) {
  auto guard = pool.read_pool();
  TagData tag = tag_from_put_input(tag_key, body);
  auto conn = guard->acquire();
  auto stored = conn ? upsert_tag_row(**conn, tag) : Result<std::int64_t>(make_error(conn.error()));
  if (!stored) {
    log()->error("{} saving tag {} failed: {}", http::kApiLogPrefix, tag_key, stored.error());
    return http::status_error(database_error(stored.error()));
  }
  if (*stored == 0) return http::status_error(kTagNotFoundOrInvalid);
  cache_tag_value(cache, tag);
  backup.schedule(pool);
  return http::status_success();
}

http::Response delete_tag(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup, const std::string& tag_key) {
  auto guard = pool.read_pool();
  auto removed = guard->execute("DELETE FROM tags WHERE id = ?", {tag_key});
  if (!removed) {
    // The client sees the same error as for a missing id; the log tells the two apart.
    log()->error("{} deleting tag {} failed: {}", http::kApiLogPrefix, tag_key, removed.error());
    return http::status_error(kTagNotFound);
  }
  if (*removed == 0) return http::status_error(kTagNotFound);
  // The deleted tag must not live on in the feed and the engines until the next restart.
  cache.remove(tag_key);
  backup.schedule(pool);
  return http::status_success();
}

http::Response delete_all_tags(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup) {
  auto guard = pool.read_pool();
  auto removed = guard->execute("DELETE FROM tags");
  if (!removed) {
    log()->error("{} deleting all tags failed: {}", http::kApiLogPrefix, removed.error());
    return http::status_error(kDeleteAllTagsFailed);
  }
  cache.clear();
  backup.schedule(pool);
  return http::status_success();
}

}  // namespace tavrix::tags
