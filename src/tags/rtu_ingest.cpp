#include "tags/rtu_ingest.h"

#include "core/logging.h"
#include "core/number_text.h"
#include "database/pool.h"
#include "http/status_reply.h"
#include "tags/database_error.h"
#include "tags/log_target.h"

namespace tavrix::tags {

namespace {

using core::json::Reader;

// The stored text of the value under the reader, by the rule of ingest_value_text.
bool read_value_text(Reader& r, std::string& out) {
  switch (r.peek()) {
    case '"':
      return r.read_string(out);
    case 't':
    case 'f': {
      bool flag = false;
      if (!r.read_bool(flag)) return false;
      out = flag ? "1" : "0";
      return true;
    }
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': {
      double number = 0;
      if (!r.read_f64(number)) return false;
      out = core::shortest_decimal(number + 0.0);  // "-0" is stored as "0", as from a tree
      return true;
    }
    default:  // null, a list or an object; anything else is a syntax error of the body
      out = "0";
      return r.skip_value();
  }
}

// One element; `usable` is false for an element the route leaves out.
bool read_element(Reader& r, IngestValue& out, bool& usable) {
  usable = false;
  if (r.peek() != '{') return r.skip_value();
  if (!r.begin_object("a map")) return false;
  bool has_key = false, has_value = false;
  std::string_view name;
  bool more = false;
  while (r.next_key(name, more) && more) {
    // The view dies with the next read: decide first.
    const bool is_key = name == "key";
    const bool is_value = !is_key && name == "value";
    if (is_key) {
      has_key = r.peek() == '"';
      if (!(has_key ? r.read_string(out.id) : r.skip_value())) return false;
    } else if (is_value) {
      has_value = true;
      if (!read_value_text(r, out.text)) return false;
    } else if (!r.skip_value()) {
      return false;
    }
  }
  if (r.failed()) return false;
  usable = has_key && has_value;
  return true;
}

bool read_elements(Reader& r, std::vector<IngestValue>& out) {
  if (!r.begin_array("a sequence")) return false;
  bool more = false;
  std::size_t index = 0;
  IngestValue element;
  while (r.next_element(more) && more) {
    bool usable = false;
    if (!read_element(r, element, usable)) {
      r.add_path_index(index);
      return false;
    }
    if (usable) out.push_back(std::move(element));
    element = {};
    ++index;
  }
  return !r.failed();
}


Status failed(const std::string& cause) {
  log()->error("{} storing polled values failed: {}", http::kApiLogPrefix, cause);
  return make_error(database_error(cause));
}

}  // namespace

std::string ingest_value_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return core::shortest_decimal(value.get<double>() + 0.0);
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  return "0";
}

Status ingest_values(const database::Pool& pool, const IngestBatch& batch, database::TagRowids* rowids) {
  if (batch.values.empty()) return {};
  auto conn = pool.acquire();
  if (!conn) return failed(conn.error());
  database::StoreRules rules;
  rules.on_failure = database::BatchFailure::kStoresNothing;
  rules.rowids = rowids;
  if (auto stored = database::store_tag_texts(**conn, batch.values, rules); !stored) return failed(stored.error());
  return {};
}

}  // namespace tavrix::tags

bool tavrix::core::json::Codec<tavrix::tags::IngestBatch>::read(Reader& r, tavrix::tags::IngestBatch& out) {
  // The body must be an object; the refusal reads like any record's.
  if (!r.begin_object("struct TagUpdateBatch")) return false;
  std::string_view name;
  bool more = false;
  while (r.next_key(name, more) && more) {
    if (name != "tags") {
      if (!r.skip_value()) return false;
      continue;
    }
    out.values.clear();  // a repeated "tags": the later one counts
    if (r.peek() != '[') {
      if (!r.skip_value()) return false;
      continue;
    }
    if (!tavrix::tags::read_elements(r, out.values)) {
      r.add_path_key("tags");
      return false;
    }
  }
  return !r.failed();
}
