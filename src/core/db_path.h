// The one holder of TAVRIX_DB_PATH: a mutex-guarded value mirrored to the environment, so no
// thread calls setenv/getenv for it by itself.
#pragma once
#include <optional>
#include <string>

namespace tavrix::core {

inline constexpr const char* kDbPathVariable = "TAVRIX_DB_PATH";

// The current value; on first use it is read from the environment (nullopt when unset or not
// valid UTF-8).
std::optional<std::string> db_path_get();
void db_path_set(const std::string& path);
void db_path_clear();

}  // namespace tavrix::core
