/*
 * HTTP handlers that save, fetch, delete and list the rows of the schedules table. Each handler
 * takes its own read guard for a single statement and turns the result into a JSON reply; nothing
 * is kept between requests, and the schedule engine is not notified, as its passes read the table
 * afresh. Saving checks the id but not the shape of the data, and reading replaces unreadable data
 * with an empty object. The pool is captured by reference and must outlive the router's use of the
 * handlers.
 */
#include "engines/schedule/schedule_routes.h"

#include <variant>

#include "core/json/record.h"
#include "core/text.h"
#include "http/body.h"
#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "engines/schedule/schedule_texts.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::engines::schedule {
namespace {

using nlohmann::json;

// The conflict clause needs a unique key on id. It makes saving an existing id replace both data
// and enabled instead of failing.
constexpr const char* kUpsertSql =
    "INSERT INTO schedules (id, data, enabled) VALUES (?, ?, ?) "
    "ON CONFLICT(id) DO UPDATE SET data=excluded.data, enabled=excluded.enabled";
constexpr const char* kSelectOneSql = "SELECT id, data, enabled FROM schedules WHERE id = ?";
constexpr const char* kSelectAllSql = "SELECT id, data, enabled FROM schedules";
constexpr const char* kDeleteSql = "DELETE FROM schedules WHERE id = ?";

http::Response not_found() {
  return http::Response::json(json{{"status", kNotFoundStatus}, {"message", kNotFoundText}});
}

// Stored data that is not JSON (or nests deeper than the decoder allows) reads as {}.
json data_json(const database::Value& v) {
  const auto* text = std::get_if<std::string>(&v);
  if (text == nullptr) return json::object();
  auto parsed = core::json::decode_document<json>(*text);
  return parsed ? std::move(*parsed.value) : json::object();
}

// Null or text reads as false, so the schedule is still listed, as disabled. The engine's pass
// skips such a row, so it does not run either way.
bool enabled_of(const database::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) return *d != 0.0;
  return false;
}

// Indexes three columns unchecked: callers must first make sure that the row has them. The list
// asks for `name`, which is a copy of the id.
json schedule_json(const database::Row& row, bool with_name) {
  const auto* id = std::get_if<std::string>(&row[0]);
  json out{{"id", id ? *id : std::string()}, {"data", data_json(row[1])}, {"enabled", enabled_of(row[2])}};
  if (with_name) out["name"] = out["id"];
  return out;
}

}  // namespace

std::string stored_schedule_data(const json* data) {
  if (data == nullptr || data->is_null()) return "{}";
  // The indent of -1 gives compact text on one line. The replace handler puts U+FFFD in place of
  // invalid UTF-8, where the default handler would throw.
  return data->dump(-1, ' ', false, json::error_handler_t::replace);
}

void register_schedule_routes(http::Router& router, database::SwappableDbPool& pool) {
  router.post(kSchedulePath, [&pool](http::Request& request) {
    auto payload = http::decode_body<database::records::ScheduleSavePayload>(
        request.header("content-type"), request.body);
    if (!payload) return http::refusal(payload);
    const auto& p = *payload.value;
    if (!p.id || p.id->empty()) return http::status_error(kIdRequiredText);
    // An id is also a log line's word and a path segment: no NUL, no line end.
    if (core::has_control_character(*p.id)) return http::status_error(kInvalidIdText);
    const std::string data = stored_schedule_data(p.data ? &*p.data : nullptr);
    // A payload without `enabled` is stored as 1, also when it overwrites a schedule that was
    // disabled.
    const std::int64_t enabled = p.enabled.value_or(true) ? 1 : 0;
    // The guard is a temporary that is released at the end of this statement, before the reply is
    // built.
    auto done = pool.read_pool()->execute(kUpsertSql, {*p.id, data, enabled});
    if (!done) return http::status_error(done.error());
    return http::status_success();
  });

  router.get(kScheduleItemPath, [&pool](http::Request& request) {
    auto rows = pool.read_pool()->query(kSelectOneSql, {request.param("schedule_id")});
    if (!rows) return http::status_error(rows.error());
    if (rows->size() != 1 || rows->front().size() < 3) return not_found();
    return http::status_success(json{{"schedule", schedule_json(rows->front(), false)}});
  });

  router.del(kScheduleItemPath, [&pool](http::Request& request) {
    auto deleted = pool.read_pool()->execute(kDeleteSql, {request.param("schedule_id")});
    if (!deleted) return http::status_error(deleted.error());
    // The statement succeeds even when no row matches, so the count of deleted rows is what tells
    // an unknown id apart.
    if (*deleted == 0) return not_found();
    return http::status_success();
  });

  router.get(kSchedulesPath, [&pool](http::Request&) {
    auto rows = pool.read_pool()->query(kSelectAllSql);
    // The error reply still carries an empty `schedules` array, so a client can walk the list in
    // either case.
    if (!rows) return http::status_error(rows.error(), json{{"schedules", json::array()}});
    json list = json::array();
    for (const auto& row : *rows) {
      if (row.size() >= 3) list.push_back(schedule_json(row, true));
    }
    return http::status_success(json{{"schedules", std::move(list)}});
  });
}

}  // namespace tavrix::engines::schedule
