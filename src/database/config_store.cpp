#include "database/config_store.h"

#include <set>

#include "core/json/reader.h"
#include "core/logging.h"
#include "database/init_database.h"
#include "database/token_backup.h"
#include "database/token_protect.h"

namespace tavrix::database {

namespace {

using json = nlohmann::json;

constexpr const char* kUpsertSql =
    "INSERT INTO configs (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value=excluded.value";
constexpr const char* kSelectSql = "SELECT value FROM configs WHERE key = ?";

// Every key of the system's key table except system_password, which only its own route writes,
// and db_schema_version, which only the database open writes: a version above the supported one
// would make the project refuse to open at the next start.
const std::set<std::string, std::less<>>& writable_keys() {
  static const std::set<std::string, std::less<>> keys = [] {
    std::set<std::string, std::less<>> k(kReturnedConfigKeys.begin(), kReturnedConfigKeys.end());
    for (const char* extra : {"modbusConfig", "trend_map_settings", "scada_alarms", "redundancyConfig",
                              "bems_target_power", "bems_target_cost"}) {
      k.insert(extra);
    }
    return k;
  }();
  return keys;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

}  // namespace

bool is_writable_config_key(std::string_view key) { return writable_keys().count(key) > 0; }

std::string config_value_text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json config_value_json(const std::string& text) {
  // Depth-limited: the reply is written recursively, so a value nested past the reader's limit
  // comes back as its text instead of exhausting the stack.
  auto parsed = core::json::parse_limited(text);
  if (!parsed) return json(text);
  return std::move(parsed.value());
}

json read_configs(const Pool& pool, ConfigSecrets secrets) {
  json data = json::object();
  auto conn = pool.acquire();
  if (!conn) {
    core::logger(kDatabaseLogTarget)->warn("get_configs: {}", conn.error());
    return data;
  }
  for (const char* key : kReturnedConfigKeys) {
    auto rows = (*conn)->query(kSelectSql, {std::string(key)});
    if (!rows) {
      core::logger(kDatabaseLogTarget)->debug("get_configs {}: {}", key, rows.error());
      continue;
    }
    if (rows->empty() || rows->front().empty()) continue;
    const auto* text = std::get_if<std::string>(&rows->front().front());
    if (text == nullptr) continue;
    json value = config_value_json(*text);
    if (std::string_view(key) == kRestApiConfigKey) {
      // Opened first even when masked: an empty token is sealed too, and must still read empty.
      restore_restapi_tokens(value);
      if (secrets == ConfigSecrets::kMasked) mask_restapi_tokens(value);
    }
    data[key] = std::move(value);
  }
  return data;
}

std::string ConfigSaveOutcome::message() const {
  std::string out;
  if (!unknown_keys.empty()) out = kUnknownConfigKeysText + join(unknown_keys);
  for (const auto& failure : failures) {
    if (!out.empty()) out += "; ";
    out += kConfigSaveFailedText + failure;
  }
  return out;
}

ConfigSaveOutcome save_configs(const Pool& pool, const json& body) {
  ConfigSaveOutcome outcome;
  if (!body.is_object()) return outcome;
  std::vector<std::pair<std::string, std::string>> rows;
  const json* rest_config = nullptr;
  // nlohmann's object keeps its members in ascending byte order, so they are stored in that order.
  for (const auto& [key, value] : body.items()) {
    if (!is_writable_config_key(key)) {
      outcome.unknown_keys.push_back(key);
      continue;
    }
    json stored = value;
    if (key == kRestApiConfigKey) {
      if (auto sealed = protect_restapi_tokens(stored); !sealed) {
        outcome.failures.push_back(key + ": " + sealed.error());
        continue;
      }
      if (value.is_array()) rest_config = &value;
    }
    rows.emplace_back(key, config_value_text(stored));
  }
  if (!outcome.failures.empty() || rows.empty()) return outcome;

  // One transaction: a restored configuration file lands whole or not at all. A connection
  // handed back inside it is rolled back.
  auto conn = pool.acquire();
  if (!conn) {
    outcome.failures.push_back(rows.front().first + ": " + conn.error());
    return outcome;
  }
  if (auto begun = (*conn)->exec("BEGIN IMMEDIATE"); !begun) {
    outcome.failures.push_back(rows.front().first + ": " + begun.error());
    return outcome;
  }
  for (const auto& [key, text] : rows) {
    if (auto done = (*conn)->execute(kUpsertSql, {key, text}); !done) {
      outcome.failures.push_back(key + ": " + done.error());
      return outcome;
    }
  }
  if (auto committed = (*conn)->exec("COMMIT"); !committed) {
    outcome.failures.push_back(rows.back().first + ": " + committed.error());
    return outcome;
  }
  if (rest_config != nullptr) {
    // The backup is a convenience: its failure is logged and does not fail the save.
    if (auto written = write_token_backup(*rest_config); !written)
      core::logger(kDatabaseLogTarget)->error("REST token backup not written: {}", written.error());
  }
  return outcome;
}

Status save_user_setting(const Pool& pool, const std::string& key, const std::string& value) {
  if (key == kSystemPasswordKey) return make_error(kSystemPasswordRefusedText);
  if (key == kSchemaVersionKey) return make_error(kSchemaVersionRefusedText);
  std::string text = value;
  if (key == kRestApiConfigKey) {
    // Its tokens are sealed as by POST /api/configs; a text that is not JSON holds none.
    if (auto parsed = core::json::parse_limited(value); parsed && parsed->is_structured()) {
      if (auto sealed = protect_restapi_tokens(*parsed); !sealed) return sealed;
      text = config_value_text(*parsed);
    }
  }
  auto done = pool.execute(kUpsertSql, {key, text});
  if (!done) return make_error(done.error());
  return {};
}

Result<std::string> get_user_setting(const Pool& pool, const std::string& key) {
  // Not even its hash leaves the store this way.
  if (key == kSystemPasswordKey) return make_error(kSystemPasswordUnreadableText);
  auto rows = pool.query(kSelectSql, {key});
  if (!rows || rows->empty() || rows->front().empty()) return std::string(kEmptyUserSetting);
  const auto* text = std::get_if<std::string>(&rows->front().front());
  if (text == nullptr) return std::string(kEmptyUserSetting);
  if (key == kRestApiConfigKey) {
    // Opened first, so an empty token (sealed too) still reads empty; the others are masked.
    if (auto parsed = core::json::parse_limited(*text); parsed && parsed->is_structured()) {
      restore_restapi_tokens(*parsed);
      mask_restapi_tokens(*parsed);
      return config_value_text(*parsed);
    }
  }
  return *text;
}

}  // namespace tavrix::database
