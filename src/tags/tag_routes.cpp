#include "tags/tag_routes.h"

#include <variant>

#include "database/records/decode_body.h"
#include "database/records/request_payloads.h"
#include "http/body.h"
#include "http/router.h"
#include "tags/tag_edit.h"
#include "tags/tag_history.h"
#include "tags/tag_listing.h"
#include "tags/tag_upsert.h"

namespace tavrix::tags {

namespace {

using http::Request;
using http::Response;

namespace records = database::records;

Response json_text(std::string body) {
  Response response;
  response.body = std::move(body);
  return response;
}

Response list_tags(Request& request) {
  auto query = records::decode_query<records::TagListQuery>(request.raw_query);
  if (!query) return http::refusal(query);
  return json_text(list_tags_json(*request.context.pool, query.value->all.value_or(false)));
}

Response list_tags_by_type(Request& request) {
  auto query = records::decode_query<records::TagListQuery>(request.raw_query);
  if (!query) return http::refusal(query);
  return json_text(list_tags_by_type_json(*request.context.pool, request.param("tag_type"),
                                          query.value->all.value_or(false)));
}

// Both take any JSON value; the tag-input tables decide what each member means.
Response create_tags(Request& request) {
  auto body = records::decode_body<nlohmann::json>(request.header("content-type"), request.body);
  if (!body) return http::refusal(body);
  return upsert_tags(*request.context.pool, *request.context.tag_cache, *body.value);
}

Response put_tag(Request& request) {
  auto body = records::decode_body<nlohmann::json>(request.header("content-type"), request.body);
  if (!body) return http::refusal(body);
  return save_tag(*request.context.pool, *request.context.tag_cache, request.param("tag_key"), *body.value);
}

Response remove_tag(Request& request) {
  return delete_tag(*request.context.pool, *request.context.tag_cache, request.param("tag_key"));
}

Response remove_all_tags(Request& request) {
  return delete_all_tags(*request.context.pool, *request.context.tag_cache);
}

Response get_tag_history(Request& request) {
  auto query = records::decode_query<records::TagHistoryQuery>(request.raw_query);
  if (!query) return http::refusal(query);
  auto& q = *query.value;
  return query_tag_history(*request.context.pool,
                           TagHistoryRequest{std::move(q.tag_ids), std::move(q.start), std::move(q.end), q.limit});
}

Response remove_tag_history(Request& request) {
  auto query = records::decode_query<records::TagHistoryDeleteQuery>(request.raw_query);
  if (!query) return http::refusal(query);
  return delete_tag_history(*request.context.pool, query.value->tag_ids);
}

}  // namespace

void register_tag_routes(http::Router& router) {
  router.del("/api/tags/all", remove_all_tags);
  router.get("/api/tags", list_tags);
  router.post("/api/tags", create_tags);
  router.get("/api/tags/by-type/{tag_type}", list_tags_by_type);
  router.put("/api/tags/item/{tag_key}", put_tag);
  router.del("/api/tags/item/{tag_key}", remove_tag);
  router.put("/api/tags/{tag_key}", put_tag);
  router.del("/api/tags/{tag_key}", remove_tag);
  router.get("/api/tag-history", get_tag_history);
  router.del("/api/tag-history", remove_tag_history);
}

}  // namespace tavrix::tags
