#include "tags/tag_routes.h"

#include <variant>

#include "core/logging.h"
#include "core/number_text.h"
#include "database/records/decode_body.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/router.h"
#include "http/status_reply.h"
#include "tags/log_target.h"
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

Response json_text(std::string body) {
  Response response;
  response.body = std::move(body);
  return response;
}

// Read-only on every server. A failed count is an error: 0 would read as an empty project.
Response count_tags(const database::SwappableDbPool& pool) {
  Result<std::vector<database::Row>> rows = make_error("no reply");
  {
    auto guard = pool.read_pool();
    rows = guard->query("SELECT COUNT(*) FROM tags");
  }
  const std::int64_t* count = nullptr;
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
  auto payload = records::decode_body<records::TagWritePayload>(request.header("content-type"), request.body);
  if (!payload) return http::refusal(payload);
  core::console_line(write_tag_line(payload.value->tag_name, payload.value->value));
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

void register_tag_routes(http::Router& router, database::SwappableDbPool& pool, core::TagCache& cache,
                         TagCsvBackup& backup) {
  auto list = [&pool](Request& request) {
    auto query = records::decode_query<records::TagListQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    return json_text(list_tags_json(pool, query.value->all.value_or(false)));
  };
  auto list_by_type = [&pool](Request& request) {
    auto query = records::decode_query<records::TagListQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    return json_text(list_tags_by_type_json(pool, request.param("tag_type"), query.value->all.value_or(false)));
  };
  // Both take any JSON value; the tag-input tables decide what each member means.
  auto create = [&pool, &cache, &backup](Request& request) {
    auto body = records::decode_body<json>(request.header("content-type"), request.body);
    if (!body) return http::refusal(body);
    return upsert_tags(pool, cache, backup, *body.value);
  };
  auto put = [&pool, &cache, &backup](Request& request) {
    auto body = records::decode_body<json>(request.header("content-type"), request.body);
    if (!body) return http::refusal(body);
    return save_tag(pool, cache, backup, request.param("tag_key"), *body.value);
  };
  auto remove = [&pool, &cache, &backup](Request& request) {
    return delete_tag(pool, cache, backup, request.param("tag_key"));
  };
  auto history = [&pool](Request& request) {
    auto query = records::decode_query<records::TagHistoryQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    auto& q = *query.value;
    return query_tag_history(pool, TagHistoryRequest{std::move(q.tag_ids), std::move(q.start), std::move(q.end), q.limit});
  };
  auto remove_history = [&pool](Request& request) {
    auto query = records::decode_query<records::TagHistoryDeleteQuery>(request.raw_query);
    if (!query) return http::refusal(query);
    return delete_tag_history(pool, query.value->tag_ids);
  };

  router.del("/api/tags/all", [&pool, &cache, &backup](Request&) { return delete_all_tags(pool, cache, backup); });
  router.get("/api/tags", list);
  router.post("/api/tags", create);
  // A WAL read on a connection of its own: it never waits for a writer, so it runs on the cheap lane.
  router.get("/api/tags/count", [&pool](Request&) { return count_tags(pool); }, http::Lane::kCheap);
  router.post("/api/tags/write", write_tag);
  router.get("/api/tags/by-type/{tag_type}", list_by_type);
  router.put("/api/tags/item/{tag_key}", put);
  router.del("/api/tags/item/{tag_key}", remove);
  router.put("/api/tags/{tag_key}", put);
  router.del("/api/tags/{tag_key}", remove);
  router.get("/api/tag-history", history);
  router.del("/api/tag-history", remove_history);
}

}  // namespace tavrix::tags
