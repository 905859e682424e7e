// The configuration store: the `configs` table of the project database as key/value texts.
// A JSON string is stored as its bare content; any other JSON value as compact JSON text.
// Its routes, commands and the REST token backup sit beside it (config_routes, config_commands,
// token_backup).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "database/pool.h"

namespace tavrix::database {

// The keys GET /api/configs answers, queried in this order.
inline constexpr std::array<const char*, 19> kReturnedConfigKeys = {
    "ui_commType",        "commType",          "tcpConfig",          "rtuConfig",
    "bacnetIpConfig",     "bacnetMstpConfig",  "restapiConfig",      "lonworksConfig",
    "s7Config",           "historyModels",     "reportModels",       "isOperationMode",
    "autoRefreshHours",   "autoRefreshTime",   "isAutoRotateEnabled", "autoRotateIdleMinutes",
    "autoRotateIntervalSeconds", "autoRotateTargetPages", "psychrometricConfig"};

inline constexpr const char* kRestApiConfigKey = "restapiConfig";
inline constexpr const char* kSystemPasswordKey = "system_password";

inline constexpr const char* kUnknownConfigKeysText = "Unknown configuration keys: ";
inline constexpr const char* kConfigSaveFailedText = "Failed to save configuration key ";
// A version above the supported one would make the project refuse to open at the next start.
inline constexpr const char* kSchemaVersionKey = "db_schema_version";
inline constexpr const char* kSchemaVersionRefusedText = "db_schema_version is written only by the database open";
inline constexpr const char* kSystemPasswordRefusedText =
    "system_password can only be changed through the system password route";
inline constexpr const char* kSystemPasswordUnreadableText = "system_password is not readable through user settings";
inline constexpr const char* kEmptyUserSetting = "{}";

// Keys of the system that the store writes; system_password and db_schema_version are not among them.
bool is_writable_config_key(std::string_view key);

// The stored text of a JSON value: a string's bare content, else compact JSON.
std::string config_value_text(const nlohmann::json& value);
// The value GET answers for a stored text: the parsed JSON when the whole text is JSON, else
// the text as a JSON string.
nlohmann::json config_value_json(const std::string& text);

enum class ConfigSecrets { kClear, kMasked };

// GET /api/configs's "data": every returned key that has a row; REST tokens in clear, or
// masked (kMaskedToken) for a reader who may not see them.
nlohmann::json read_configs(const Pool& pool, ConfigSecrets secrets = ConfigSecrets::kClear);

struct ConfigSaveOutcome {
  std::vector<std::string> unknown_keys;  // not stored
  std::vector<std::string> failures;      // "key: database error"; then nothing was stored
  std::string message() const;
};

// POST /api/configs: a body that is not an object stores nothing. The known keys are stored in
// one transaction, in ascending key order (a failure stores none of them); unknown keys are
// skipped and named. REST tokens are sealed before the text is formed; the token backup follows
// the commit.
ConfigSaveOutcome save_configs(const Pool& pool, const nlohmann::json& body);

// save_user_settings / get_user_settings: one key as raw text. The tokens of "restapiConfig" are
// sealed at rest as by POST /api/configs and come back masked, as GET /api/configs answers a
// reader who is not an administrator: the bridge answers the window's page before any login.
// The system password's hash is never handed out.
Status save_user_setting(const Pool& pool, const std::string& key, const std::string& value);
Result<std::string> get_user_setting(const Pool& pool, const std::string& key);

}  // namespace tavrix::database
