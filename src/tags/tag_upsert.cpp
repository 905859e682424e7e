#include "tags/tag_upsert.h"

#include <cmath>
#include <limits>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "core/text.h"
#include "database/connection.h"
#include "http/status_reply.h"
#include "tags/database_error.h"
#include "tags/log_target.h"
#include "tags/tag_columns.h"

namespace tavrix::tags {

namespace {

using nlohmann::json;

// The first of the keys that the object has as a member, whatever its value; the later keys are
// not consulted once an earlier one is present.
const json* member(const json& object, std::string_view first, std::string_view second = {}) {
  if (!object.is_object()) return nullptr;
  for (std::string_view key : {first, second}) {
    if (key.empty()) continue;
    auto it = object.find(key);
    if (it != object.end()) return &*it;
  }
  return nullptr;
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

// The accepted text of a member, nullopt when the rule does not take it.
std::optional<std::string> accepted_text(Accepts accepts, const json& m) {
  switch (accepts) {
    case Accepts::kText:
      if (m.is_string()) return m.get<std::string>();
      return std::nullopt;
    case Accepts::kValueText:
      if (m.is_string()) return m.get<std::string>();
      if (m.is_number()) return core::shortest_decimal(m.get<double>());
      if (m.is_boolean()) return m.get<bool>() ? "1" : "0";
      return std::nullopt;
    case Accepts::kTextOrDecimal:
      if (m.is_string()) return m.get<std::string>();
      if (m.is_number()) return core::shortest_decimal(m.get<double>());
      return std::nullopt;
    case Accepts::kTextOrWhole:
      if (m.is_string()) return m.get<std::string>();
      if (m.is_number()) return whole_number_text(m);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<bool> accepted_bool(Accepts accepts, const json& m) {
  if (m.is_boolean()) return m.get<bool>();
  if (accepts == Accepts::kBoolOrFlagText && m.is_string()) return m == "true" || m == "1";
  return std::nullopt;
}

std::optional<double> accepted_number(Accepts accepts, const json& m) {
  if (m.is_number()) return m.get<double>();
  if (accepts == Accepts::kNumberOrText && m.is_string()) return core::parse_f64(m.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> default_text(const InputDefault& fallback, const std::string& id) {
  if (const auto* text = std::get_if<const char*>(&fallback)) return std::string(*text);
  if (std::holds_alternative<TheId>(fallback)) return id;
  return std::nullopt;
}

// Each written column by the request's rule; a column the request does not read keeps what
// `tag` already holds (PUT's id, taken from the path).
void fill_from_input(TagData& tag, const json& object, InputRule TagColumn::*rule_of) {
  for (const TagColumn& column : tag_columns()) {
    if (!column.written) continue;
    const InputRule& rule = column.*rule_of;
    if (rule.accepts == Accepts::kNothing) continue;
    const json* m = member(object, rule.first_key, rule.second_key);
    std::visit(MemberVisitor{
                   [&](std::string TagData::*f) {
                     auto text = m ? accepted_text(rule.accepts, *m) : std::nullopt;
                     tag.*f = text ? std::move(*text) : default_text(rule.fallback, tag.id).value_or("");
                   },
                   [&](std::optional<std::string> TagData::*f) {
                     // A null given back (the tag as it was listed) stays NULL: a default text
                     // would read as a value nobody entered, and "0" as one no device gave.
                     if (m != nullptr && m->is_null()) {
                       tag.*f = std::nullopt;
                       return;
                     }
                     auto text = m ? accepted_text(rule.accepts, *m) : std::nullopt;
                     tag.*f = text ? std::move(text) : default_text(rule.fallback, tag.id);
                   },
                   [&](bool TagData::*f) {
                     auto flag = m ? accepted_bool(rule.accepts, *m) : std::nullopt;
                     tag.*f = flag.value_or(std::get<bool>(rule.fallback));
                   },
                   [&](double TagData::*f) {
                     auto number = m ? accepted_number(rule.accepts, *m) : std::nullopt;
                     tag.*f = number.value_or(std::get<double>(rule.fallback));
                   },
               },
               column.member);
  }
}

}  // namespace

TagData tag_from_post_input(const json& element) {
  TagData tag;
  fill_from_input(tag, element, &TagColumn::post);
  return tag;
}

TagData tag_from_put_input(const std::string& tag_key, const json& body) {
  TagData tag;
  tag.id = tag_key;
  fill_from_input(tag, body, &TagColumn::put);
  return tag;
}

bool has_control_in_identity(const TagData& tag) {
  return core::has_control_character(tag.id) || core::has_control_character(tag.name);
}

Result<std::int64_t> upsert_tag_row(database::Connection& conn, const TagData& t) {
  auto st = conn.prepare(upsert_tag_sql());
  if (!st) return make_error(st.error());
  int index = 0;
  for (const TagColumn& column : tag_columns()) {
    if (!column.written) continue;
    database::Value param = std::visit(
        MemberVisitor{
            [&](std::string TagData::*m) -> database::Value { return t.*m; },
            [&](std::optional<std::string> TagData::*m) -> database::Value {
              if (!(t.*m)) return nullptr;
              return *(t.*m);
            },
            [&](bool TagData::*m) -> database::Value { return std::int64_t{t.*m ? 1 : 0}; },
            [&](double TagData::*m) -> database::Value { return t.*m; },
        },
        column.member);
    if (auto bound = (*st)->bind(++index, param); !bound) {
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

const json* tag_list_of(const json& body) {
  if (body.is_array()) return &body;
  if (const json* tags = member(body, "tags"); tags && tags->is_array()) return tags;
  return nullptr;
}

std::vector<TagData> tags_from_post_list(const json& list) {
  std::vector<TagData> tags;
  tags.reserve(list.size());
  for (const json& element : list) {
    TagData tag = tag_from_post_input(element);
    if (!tag.id.empty()) tags.push_back(std::move(tag));
  }
  return tags;
}

Result<UpsertOutcome> upsert_tags(database::Connection& conn, const std::vector<TagData>& tags) {
  auto database_failure = [&](std::string_view step, const std::string& cause) -> Result<UpsertOutcome> {
    core::logger(kTagsLogTarget)->error("{} saving tags failed ({}): {}", http::kApiLogPrefix, step, cause);
    return make_error(database_error(cause));
  };
  // One transaction: after a crash the batch is there whole or not at all. A row refused by
  // itself (a trigger, a constraint) rolls back only its own statement.
  if (auto begun = conn.exec("BEGIN IMMEDIATE"); !begun) return database_failure("BEGIN", begun.error());
  UpsertOutcome outcome;
  for (const TagData& tag : tags) {
    if (has_control_in_identity(tag)) {
      core::logger(kTagsLogTarget)->warn("{} tag id or name with a control character refused", http::kApiLogPrefix);
      ++outcome.refused;
      continue;
    }
    auto stored = upsert_tag_row(conn, tag);
    if (!stored) {
      // Some errors (a full disk, an I/O error) end the whole transaction: nothing is kept.
      if (!conn.in_transaction()) return database_failure("INSERT", stored.error());
      if (outcome.refused == 0)
        core::logger(kTagsLogTarget)->error("{} saving tag {} failed: {}", http::kApiLogPrefix, tag.id, stored.error());
      ++outcome.refused;
      continue;
    }
    outcome.stored.push_back(&tag);
  }
  if (auto committed = conn.exec("COMMIT"); !committed) return database_failure("COMMIT", committed.error());
  return outcome;
}

}  // namespace tavrix::tags
