// The REST token backup: Documents/Tavrix/data/restapi_token_backup.txt, rewritten when
// "restapiConfig" holds at least one token. The tokens appear only sealed (mode 0600, temporary
// file and rename).
#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::database {

inline constexpr const char* kTokenBackupFile = "restapi_token_backup.txt";

std::filesystem::path token_backup_path();  // empty when there is no documents folder
Status write_token_backup(const nlohmann::json& restapi_config);

}  // namespace tavrix::database
