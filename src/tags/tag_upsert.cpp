#include "tags/tag_upsert.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "tags/database_error.h"
#include "tags/log_target.h"
#include "tags/tag_csv_backup.h"

namespace tavrix::tags {

namespace {

using nlohmann::json;

constexpr std::string_view kUpsertSql =
    "INSERT INTO tags (id, name, type, address, unit, description, value, alias, mobile_expose, "
    "scale, deadband, range_min, range_max, off_label, on_label, priority, ai_anomaly, data_type, "
    "comm_port, read_expr, write_expr, bems_category) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
    "ON CONFLICT(id) DO UPDATE SET name=excluded.name, type=excluded.type, "
    "address=excluded.address, unit=excluded.unit, description=excluded.description, "
    "value=excluded.value, alias=excluded.alias, mobile_expose=excluded.mobile_expose, "
    "scale=excluded.scale, deadband=excluded.deadband, range_min=excluded.range_min, "
    "range_max=excluded.range_max, off_label=excluded.off_label, on_label=excluded.on_label, "
    "priority=excluded.priority, ai_anomaly=excluded.ai_anomaly, data_type=excluded.data_type, "
    "comm_port=excluded.comm_port, read_expr=excluded.read_expr, write_expr=excluded.write_expr, "
    "bems_category=excluded.bems_category";

// The first of the keys that the object has as a member, whatever its value; the later keys are
// not consulted once an earlier one is present.
const json* member(const json& object, std::initializer_list<const char*> keys) {
  if (!object.is_object()) return nullptr;
  for (const char* key : keys) {
    auto it = object.find(key);
    if (it != object.end()) return &*it;
  }
  return nullptr;
}

std::string text_or(const json& object, std::initializer_list<const char*> keys, std::string fallback) {
  const json* m = member(object, keys);
  if (m && m->is_string()) return m->get<std::string>();
  return fallback;
}

double number_of(const json& v) { return v.get<double>(); }

// "value" of both routes: text unchanged, a number as its decimal text, a boolean as 1/0.
std::string value_text(const json& object) {
  const json* m = member(object, {"value"});
  if (!m) return "0";
  if (m->is_string()) return m->get<std::string>();
  if (m->is_number()) return core::shortest_decimal(number_of(*m));
  if (m->is_boolean()) return m->get<bool>() ? "1" : "0";
  return "0";
}

std::optional<std::string> whole_number_text(const json& v) {
  if (v.is_number_integer() && !v.is_number_unsigned()) return std::to_string(v.get<std::int64_t>());
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::to_string(u);
    return std::nullopt;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // A float that is exactly a whole number in the signed 64-bit range is taken as one; any
    // other number keeps the default.
    if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
      return std::to_string(static_cast<std::int64_t>(d));
  }
  return std::nullopt;
}

}  // namespace

TagData tag_from_post_input(const json& e) {
  TagData t;
  std::string id;
  if (const json* m = member(e, {"key", "id"}); m && m->is_string()) id = m->get<std::string>();
  t.name = text_or(e, {"name"}, id);
  t.type = text_or(e, {"type"}, "AV");
  t.address = text_or(e, {"address"}, "");
  t.unit = text_or(e, {"unit"}, "");
  t.description = text_or(e, {"description"}, "");
  t.value = value_text(e);
  t.alias = text_or(e, {"alias"}, "");
  {
    const json* m = member(e, {"mobileExpose"});
    t.mobile_expose = (m && m->is_boolean()) ? m->get<bool>() : true;
  }
  for (auto [field, key, fallback] : {std::tuple{&t.scale, "scale", 1.0}, std::tuple{&t.deadband, "deadband", 0.0}}) {
    const json* m = member(e, {key});
    *field = fallback;
    if (m && m->is_number()) {
      *field = number_of(*m);
    } else if (m && m->is_string()) {
      if (auto parsed = core::parse_f64(m->get_ref<const std::string&>())) *field = *parsed;
    }
  }
  auto range = [&](const char* snake, const char* camel) -> std::optional<std::string> {
    const json* m = member(e, {snake, camel});
    if (m && m->is_string()) return m->get<std::string>();
    if (m && m->is_number()) return core::shortest_decimal(number_of(*m));
    return std::nullopt;
  };
  t.range_min = range("range_min", "rangeMin");
  t.range_max = range("range_max", "rangeMax");
  t.off_label = text_or(e, {"off_label", "offLabel"}, "");
  t.on_label = text_or(e, {"on_label", "onLabel"}, "");
  {
    const json* m = member(e, {"priority"});
    std::optional<std::string> priority;
    if (m && m->is_string()) priority = m->get<std::string>();
    else if (m && m->is_number()) priority = whole_number_text(*m);
    t.priority = priority.value_or("16");
  }
  {
    const json* m = member(e, {"ai_anomaly", "aiAnomaly"});
    t.ai_anomaly = false;
    if (m && m->is_boolean()) t.ai_anomaly = m->get<bool>();
    else if (m && m->is_string()) t.ai_anomaly = (*m == "true" || *m == "1");
  }
  t.data_type = text_or(e, {"data_type", "dataType"}, "Int16");
  t.comm_port = text_or(e, {"comm_port", "commPort"}, "");
  t.read_expr = text_or(e, {"read_expr", "readExpr"}, "");
  t.write_expr = text_or(e, {"write_expr", "writeExpr"}, "");
  t.bems_category = text_or(e, {"bems_category", "bemsCategory"}, "");
  t.id = std::move(id);
  return t;
}

TagData tag_from_put_input(const std::string& tag_key, const json& b) {
  TagData t;
  t.id = tag_key;
  t.name = text_or(b, {"name"}, "");
  t.type = text_or(b, {"type"}, "AV");
  t.address = text_or(b, {"address"}, "");
  t.unit = text_or(b, {"unit"}, "");
  t.description = text_or(b, {"description"}, "");
  t.alias = text_or(b, {"alias"}, "");
  t.value = value_text(b);
  {
    const json* m = member(b, {"mobileExpose"});
    t.mobile_expose = (m && m->is_boolean()) ? m->get<bool>() : false;
  }
  {
    const json* m = member(b, {"scale"});
    t.scale = (m && m->is_number()) ? number_of(*m) : 1.0;
    m = member(b, {"deadband"});
    t.deadband = (m && m->is_number()) ? number_of(*m) : 0.0;
  }
  t.range_min = text_or(b, {"range_min", "rangeMin"}, "");
  t.range_max = text_or(b, {"range_max", "rangeMax"}, "");
  t.off_label = text_or(b, {"off_label", "offLabel"}, "");
  t.on_label = text_or(b, {"on_label", "onLabel"}, "");
  t.priority = text_or(b, {"priority"}, "16");
  {
    const json* m = member(b, {"ai_anomaly", "aiAnomaly"});
    t.ai_anomaly = (m && m->is_boolean()) ? m->get<bool>() : false;
  }
  t.data_type = text_or(b, {"data_type", "dataType"}, "Int16");
  t.comm_port = text_or(b, {"comm_port", "commPort"}, "");
  t.read_expr = text_or(b, {"read_expr", "readExpr"}, "");
  t.write_expr = text_or(b, {"write_expr", "writeExpr"}, "");
  t.bems_category = text_or(b, {"bems_category", "bemsCategory"}, "");
  return t;
}

Result<std::int64_t> upsert_tag_row(database::Connection& conn, const TagData& t) {
  auto st = conn.prepare(kUpsertSql);
  if (!st) return make_error(st.error());
  auto text = [](const std::optional<std::string>& s) -> database::Value {
    if (!s) return nullptr;
    return *s;
  };
  const database::Value params[] = {
      t.id, t.name, t.type, text(t.address), text(t.unit), text(t.description), text(t.value),
      text(t.alias), std::int64_t{t.mobile_expose ? 1 : 0}, t.scale, t.deadband,
      text(t.range_min), text(t.range_max), text(t.off_label), text(t.on_label), text(t.priority),
      std::int64_t{t.ai_anomaly ? 1 : 0}, text(t.data_type), text(t.comm_port), text(t.read_expr),
      text(t.write_expr), text(t.bems_category),
  };
  for (int i = 0; i < static_cast<int>(std::size(params)); ++i) {
    if (auto bound = (*st)->bind(i + 1, params[i]); !bound) {
      (*st)->reset();
      return make_error(bound.error());
    }
  }
  auto done = (*st)->run();
  (*st)->reset();
  return done;
}

void cache_tag_value(core::TagCache& cache, const TagData& tag) {
  if (!tag.value) return;
  if (auto number = core::parse_f64(*tag.value)) cache.insert(tag.id, *number);
}

http::Response upsert_tags(database::SwappableDbPool& pool, core::TagCache& cache, TagCsvBackup& backup,
                           const json& body) {
  auto guard = pool.read_pool();
  const json* list = nullptr;
  if (body.is_array()) {
    list = &body;
  } else if (const json* tags = member(body, {"tags"}); tags && tags->is_array()) {
    list = tags;
  }
  if (!list) return http::status_error(kExpectedListOfTags);

  auto database_failure = [&](std::string_view step, const std::string& cause) {
    core::logger(kTagsLogTarget)->error("{} saving tags failed ({}): {}", http::kApiLogPrefix, step, cause);
    return http::status_error(database_error(cause), {{"count", 0}});
  };
  auto conn = guard->acquire();
  if (!conn) return database_failure("connection", conn.error());
  // One transaction: after a crash the batch is there whole or not at all. A row refused by
  // itself (a trigger, a constraint) rolls back only its own statement.
  if (auto begun = (*conn)->exec("BEGIN IMMEDIATE"); !begun) return database_failure("BEGIN", begun.error());
  std::vector<TagData> saved;
  std::size_t failed = 0;
  for (const json& element : *list) {
    TagData tag = tag_from_post_input(element);
    if (tag.id.empty()) continue;
    auto stored = upsert_tag_row(**conn, tag);
    if (!stored) {
      // Some errors (a full disk, an I/O error) end the whole transaction: nothing is kept.
      if (!(*conn)->in_transaction()) return database_failure("INSERT", stored.error());
      if (failed == 0) core::logger(kTagsLogTarget)->error("{} saving tag {} failed: {}", http::kApiLogPrefix, tag.id, stored.error());
      ++failed;
      continue;
    }
    saved.push_back(std::move(tag));
  }
  if (auto committed = (*conn)->exec("COMMIT"); !committed) return database_failure("COMMIT", committed.error());
  // The cache follows the table only once the rows are there.
  for (const TagData& tag : saved) cache_tag_value(cache, tag);
  backup.schedule(pool);
  const auto count = static_cast<std::int64_t>(saved.size());
  if (failed > 0) return http::status_error(kSaveTagsFailed, {{"count", count}});
  return http::status_success({{"count", count}});
}

}  // namespace tavrix::tags
