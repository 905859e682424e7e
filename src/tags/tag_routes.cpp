/*
 * Connects the HTTP paths of the tag store to the code that reads and writes its tables. A handler
 * registered at the bottom decodes the query or body, answers a refusal if that fails, and passes
 * the typed result to a function in the anonymous namespace, which borrows a connection and builds
 * the reply. The functions that change tags keep one order: table first, then the shared TagCache,
 * then a scheduled CSV backup. A failure that stores or deletes nothing returns before the last
 * two, so the cache and backup do not run ahead of the table.
 */
#include "tags/tag_routes.h"

#include <variant>

#include "core/logging.h"
#include "core/number_text.h"
#include "http/body.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/router.h"
#include "http/status_reply.h"
#include "core/tag_cache.h"
#include "database/connection.h"
#include "tags/database_error.h"
#include "tags/log_target.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_edit.h"
#include "tags/tag_history.h"
#include "tags/tag_listing.h"
#include "tags/tag_upsert.h"

namespace tavrix::tags {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

namespace records = database::records;

// Takes text that is already serialized JSON, so a listing goes out without being parsed into a
// json value and dumped again. Everything but the body keeps the Response defaults.
Response json_text(std::string body) {
  Response response;
  response.body = std::move(body);
  return response;
}

// Read-only on every server. A failed count is an error: 0 would read as an empty project.
Response count_tags(const database::SwappableDbPool& pool) {
  // Starts as an error only because a value is needed before the inner block, which ends the pool
  // guard as soon as the query is done.
  Result<std::vector<database::Row>> rows = make_error("no reply");
  {
    auto guard = pool.read_pool();
    rows = guard->query("SELECT COUNT(*) FROM tags");
  }
  const std::int64_t* count = nullptr;
  // The pointer is set only when the first cell of the first row holds a 64-bit integer, and it
  // points into rows, which must stay alive until the reply is built. An empty table still yields
  // a row holding 0, so it is answered as a success with count 0.
  if (rows && !rows->empty() && !rows->front().empty()) count = std::get_if<std::int64_t>(&rows->front().front());
  if (count == nullptr) {
    core::logger(kTagsLogTarget)->error("{} counting tags failed: {}", http::kApiLogPrefix,
                                        rows ? std::string("no number in the reply") : rows.error());
    return http::status_error(kTagCountFailed);
  }
  return http::status_success(json{{"count", *count}});
}

// Only records the request in the console; nothing is written anywhere.
Response write_tag(Request& request) {
  auto payload = http::decode_body<records::TagWritePayload>(request.header("content-type"), request.body);
  if (!payload) return http::refusal(payload);
  core::console_line(write_tag_line(payload.value->tag_name, payload.value->value));
  return http::status_success();
}


// Answers with the number of rows stored, not the number sent. Of three elements, one without an
// id and one refused by the database, the first is dropped before the transaction and the second
// is counted as refused, so the reply is an error with count 1.
Response create_tags(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup,
                     const json& body) {
  const json* list = tag_list_of(body);
  if (!list) return http::status_error(kExpectedListOfTags);
  // Must outlive saved, whose stored list holds pointers into this vector.
  const std::vector<TagData> tags = tags_from_post_list(*list);
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) {
    log()->error("{} saving tags found no connection: {}", http::kApiLogPrefix, conn.error());
    return http::status_error(database_error(conn.error()), {{"count", 0}});
  }
  auto saved = upsert_tags(**conn, tags);
  // The batch is one transaction, so an error here means no row was kept: count is 0 and the cache
  // is left alone.
  if (!saved) return http::status_error(saved.error(), {{"count", 0}});
  // The cache follows the table only once the rows are there.
  for (const TagData* tag : saved->stored) cache_tag_value(cache, *tag);
  backup.schedule(pool);
  const json count = {{"count", static_cast<std::int64_t>(saved->stored.size())}};
  // Checked last because the rows that did go in are committed, and need their cache entries and
  // backup even when others were refused.
  if (saved->refused > 0) return http::status_error(kSaveTagsFailed, count);
  return http::status_success(count);
}

// Builds the tag from the path id and the body alone, without reading the stored row. A member the
// body omits therefore gets its PUT default, not its present value, and a body that is not an
// object gives defaults throughout.
Response put_tag(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup,
                 const std::string& tag_key, const json& body) {
  const TagData tag = tag_from_put_input(tag_key, body);
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) {
    log()->error("{} saving tag {} found no connection: {}", http::kApiLogPrefix, tag_key, conn.error());
    return http::status_error(database_error(conn.error()));
  }
  if (auto saved = save_tag(**conn, tag); !saved) return http::status_error(saved.error());
  cache_tag_value(cache, tag);
  backup.schedule(pool);
  return http::status_success();
}

Response remove_tag(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup,
                    const std::string& tag_key) {
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) {
    log()->error("{} deleting tag {} found no connection: {}", http::kApiLogPrefix, tag_key, conn.error());
    return http::status_error(database_error(conn.error()));
  }
  if (auto removed = delete_tag(**conn, tag_key); !removed) return http::status_error(removed.error());
  // The deleted tag must not live on in the feed and the engines until the next restart.
  cache.remove(tag_key);
  backup.schedule(pool);
  return http::status_success();
}

Response remove_all_tags(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup) {
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) {
    log()->error("{} deleting all tags found no connection: {}", http::kApiLogPrefix, conn.error());
    return http::status_error(kDeleteAllTagsFailed);
  }
  if (auto removed = delete_all_tags(**conn); !removed) return http::status_error(removed.error());
  // Emptied only after the delete succeeded; otherwise tags still in the table would lose their
  // cached values.
  cache.clear();
  backup.schedule(pool);
  return http::status_success();
}

Response query_tag_history(const database::SwappableDbPool& pool, const records::TagHistoryQuery& query) {
  // No ids in the query is an error, while ids that the filter reduces to nothing are answered
  // below with an empty data array and no database access.
  if (query.tag_ids.empty()) return http::status_error(kTagIdsRequired);
  const HistoryFilter filter = history_filter(query.tag_ids, query.start, query.end, query.limit);
  if (filter.tag_ids.empty()) return http::status_success({{"data", json::array()}});
  Result<std::vector<HistoryPoint>> points = std::vector<HistoryPoint>{};
  {
    auto guard = pool.read_pool();
    auto conn = guard->acquire();
    // A missing connection is turned into the same Result as a failed read, so one branch below
    // logs and answers both.
    points = conn ? read_tag_history(**conn, filter) : Result<std::vector<HistoryPoint>>(make_error(conn.error()));
  }
  if (!points) {
    log()->error("{} tag history query failed: {}", http::kApiLogPrefix, points.error());
    return http::status_error(kHistoryReadFailed);
  }
  return http::status_success({{"data", history_points_json(*points)}});
}

Response remove_tag_history(const database::SwappableDbPool& pool, const std::optional<std::string>& tag_ids) {
  // An absent tag_ids reaches delete_tag_history as nullopt, a present one as a vector, even if it
  // splits into nothing. Keep the two cases distinct when changing this.
  std::optional<std::vector<std::string>> ids;
  if (tag_ids) ids = split_tag_ids(*tag_ids);
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  Status removed = conn ? delete_tag_history(**conn, ids) : Status(make_error(conn.error()));
  if (!removed) {
    log()->error("{} deleting tag history failed: {}", http::kApiLogPrefix, removed.error());
    return http::status_error(kHistoryDeleteFailed);
  }
  return http::status_success();
}

}  // namespace

std::string write_tag_line(const std::string& tag_name, double value) {
  std::string line = http::kApiLogPrefix;
  line += " write_tag ";
  line += tag_name;
  line += " = ";
  line += core::shortest_decimal(value);
  return line;
}

// The handlers capture pool, cache and backup by reference, so all three must outlive the router's
// use of them.
void register_tag_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& cache,
                         TagCsvBackup& backup) {
  auto list = [&pool, &cache](Request& request) {
    auto query = http::decode_query<records::TagListQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    // Without the all parameter the listing is limited to tags whose mobile_expose is 1.
    return json_text(list_tags_json(pool, query.value->all.value_or(false), &cache.freshness()));
  };
  auto list_by_type = [&pool, &cache](Request& request) {
    auto query = http::decode_query<records::TagListQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    return json_text(list_tags_by_type_json(pool, request.param("tag_type"), query.value->all.value_or(false),
                                            &cache.freshness()));
  };
  // Both take any JSON value; the tag-input tables decide what each member means.
  auto create = [&pool, &cache, &backup](Request& request) {
    auto body = http::decode_body<json>(request.header("content-type"), request.body);
    if (!body) return http::refusal(body);
    return create_tags(pool, cache, backup, *body.value);
  };
  auto put = [&pool, &cache, &backup](Request& request) {
    auto body = http::decode_body<json>(request.header("content-type"), request.body);
    if (!body) return http::refusal(body);
    return put_tag(pool, cache, backup, request.param("tag_key"), *body.value);
  };
  auto remove = [&pool, &cache, &backup](Request& request) {
    return remove_tag(pool, cache, backup, request.param("tag_key"));
  };
  auto history = [&pool](Request& request) {
    auto query = http::decode_query<records::TagHistoryQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    return query_tag_history(pool, *query.value);
  };
  auto remove_history = [&pool](Request& request) {
    auto query = http::decode_query<records::TagHistoryDeleteQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    return remove_tag_history(pool, query.value->tag_ids);
  };

  // This path also fits the pattern /api/tags/{tag_key} below, with "all" as the key.
  router.del("/api/tags/all", [&pool, &cache, &backup](Request&) { return remove_all_tags(pool, cache, backup); });
  router.get("/api/tags", list);
  router.post("/api/tags", create);
  // A WAL read on a connection of its own: it never waits for a writer, so it runs on the cheap lane.
  router.get("/api/tags/count", [&pool](Request&) { return count_tags(pool); }, http::Lane::kCheap);
  router.post("/api/tags/write", write_tag);
  router.get("/api/tags/by-type/{tag_type}", list_by_type);
  // Takes no query: the version covers the full list, so a change to a tag that the default
  // listing leaves out moves it too, as does a polled tag's quality turning from good to bad.
  router.get("/api/tag-list/version",
             [&pool, &cache](Request&) { return json_text(tag_list_version_json(pool, &cache.freshness())); });
  // The item form shares its handlers with the shorter one below, but its extra segment keeps keys
  // apart from fixed paths: DELETE /api/tags/item/all removes the single tag named "all".
  router.put("/api/tags/item/{tag_key}", put);
  router.del("/api/tags/item/{tag_key}", remove);
  router.put("/api/tags/{tag_key}", put);
  router.del("/api/tags/{tag_key}", remove);
  router.get("/api/tag-history", history);
  router.del("/api/tag-history", remove_history);
}

}  // namespace tavrix::tags
