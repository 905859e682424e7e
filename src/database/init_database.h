// Opening a project database: path choice, extension registration, the pool, the schema.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"
#include "database/log_target.h"
#include "database/pool.h"

namespace tavrix::database {

// The path the next open would use: TAVRIX_DB_PATH, else Documents/Tavrix/data.db, else
// ./Tavrix/data.db.
std::string choose_database_path();

// The vec0 file that register_vec0 loads: the one set at start-up (the application passes
// TAVRIX_VEC0_PATH when that is set), else vec0.so beside the executable. An empty path or
// nullopt goes back to the default.
void set_vec0_file(std::optional<std::filesystem::path> file);
std::filesystem::path vec0_file();

// Registers vec0 for every connection opened afterwards (dlopen + sqlite3_auto_extension).
// An error names the file it looked for.
Status register_vec0();

// Runs every step of the open and returns a new, independent pool.
Result<Pool> init_database(PoolOptions options = {});

}  // namespace tavrix::database
