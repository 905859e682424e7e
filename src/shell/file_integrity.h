// The integrity check of the application's own files: size and a SipHash-1-3 fingerprint (keys
// zero, over the length and then the bytes, read in pieces) of the default project's database
// and of config.json, plus SQLite's quick_check of the open database. The fingerprint shows a
// changed or damaged file; it is not a secret and not a signature.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

inline constexpr const char* kMissingHash = "MISSING";
inline constexpr const char* kErrorHash = "ERROR";

struct FileCheckResult {
  std::string file_name;
  bool is_ok = false;
  std::string hash;
  std::uint64_t size = 0;
  // SQLite's verdict when the file is the open database: "ok" or its first findings.
  std::optional<std::string> quick_check;
};

FileCheckResult file_fingerprint(const std::filesystem::path& path, const std::string& shown_name);

// "scada.db" of the default project (always) and "config.json" (when present) under the
// application data folder. When the pool is given, quick_check runs on the open database: on
// the "scada.db" entry when that file is open, else on an entry of its own named after the
// project's database folder.
std::vector<FileCheckResult> check_file_integrity(const std::filesystem::path& app_data,
                                                  const database::SwappableDbPool* pool);

nlohmann::ordered_json to_json(const FileCheckResult& result);

void register_integrity_commands(ipc::Registry& registry, database::SwappableDbPool& pool);

}  // namespace tavrix::shell
