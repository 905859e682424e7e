// Tokens at rest: sealed with libsodium's secret box under a 32-byte key kept in the app data
// folder (mode 0600), so the database and backup files never hold a token in clear.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::database {

inline constexpr const char* kTokenKeyFile = "token.key";
inline constexpr const char* kSealedTokenPrefix = "sealed:v1:";

std::filesystem::path token_key_path();  // app_data_dir()/token.key

// The sealed text of a token. Every text is sealed, one that already carries the sealed prefix
// too: a client could otherwise have a token stored in clear behind the prefix.
Result<std::string> protect_token(std::string_view clear);
// The clear token of a sealed text; text without the sealed prefix (older databases) is
// returned as it is.
Result<std::string> restore_token(std::string_view stored);
bool is_sealed_token(std::string_view stored);

// What a reader who may not see secrets gets for a token that is set; an empty token stays
// empty, so "none configured" still reads as such.
inline constexpr const char* kMaskedToken = "********";

// The "token" member of every object element of a "restapiConfig" value (an array, or one
// object), sealed or restored in place. Restoring leaves a token it cannot open as stored.
Status protect_restapi_tokens(nlohmann::json& restapi_config);
void restore_restapi_tokens(nlohmann::json& restapi_config);
// Every non-empty clear token becomes kMaskedToken.
void mask_restapi_tokens(nlohmann::json& restapi_config);

}  // namespace tavrix::database
