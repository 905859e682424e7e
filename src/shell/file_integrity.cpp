/*
 * Checks the application's own files and answers with one entry per file. Each file is hashed in
 * pieces by file_fingerprint; check_file_integrity collects those entries and, given a pool, adds
 * SQLite's verdict to the entry of the database that is open. The registered command runs this on
 * the application data folder and turns the entries into a JSON array. A damaged or missing file
 * shows up as an entry with is_ok false, not as a failed command.
 */
#include "shell/file_integrity.h"


#include "core/file_read.h"
#include "core/places.h"
#include "core/siphash.h"
#include "database/swappable_pool.h"
#include "ipc/registry.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

// Bounds the memory used whatever the file size: with full reads, 150,000 bytes arrive as 65,536,
// 65,536 and 18,928.
constexpr std::size_t kReadPiece = 1 << 16;
constexpr int kQuickCheckLines = 10;

// Compares the files themselves, not the spelling of their paths, so a symbolic link to the same
// database matches. If the comparison fails, for example because a file is missing, the answer is
// false.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// "ok", or the first findings joined by "; "; a failure to run the check is a finding too.
std::string quick_check(const database::Pool& pool) {
  auto rows = pool.query("PRAGMA quick_check(" + std::to_string(kQuickCheckLines) + ")");
  if (!rows) return rows.error();
  std::string text;
  for (const auto& row : *rows) {
    // A row without text in its first column is skipped; if no row gives text the result is "no
    // answer", which callers treat as a failure because it is not "ok".
    if (row.empty() || !std::holds_alternative<std::string>(row[0])) continue;
    if (!text.empty()) text += "; ";
    text += std::get<std::string>(row[0]);
  }
  return text.empty() ? "no answer" : text;
}

}  // namespace

// A file whose status or size cannot be read is reported as MISSING; one that is there but cannot
// be opened or read to its end is ERROR. Both carry size 0.
FileCheckResult file_fingerprint(const fs::path& path, const std::string& shown_name) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return {shown_name, false, kMissingHash, 0, std::nullopt};
  const auto length = fs::file_size(path, ec);
  if (ec) return {shown_name, false, kMissingHash, 0, std::nullopt};
  core::InputFile in(path);
  if (!in.is_open()) return {shown_name, false, kErrorHash, 0, std::nullopt};
  // The length goes in first, so the file is read in pieces instead of whole.
  core::FileDigest digest(length);
  std::vector<char> buffer(kReadPiece);
  std::uint64_t read = 0;
  bool failed = false;
  while (read < length) {
    // Never asks for more than the announced length, so bytes appended during the reading stay out
    // of the digest.
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - read));
    const auto got = in.read(buffer.data(), want);
    if (!got) failed = true;
    // An empty read must end the loop: in a file that has shrunk, read would never reach length.
    if (!got || *got == 0) break;
    digest.update(std::string_view(buffer.data(), *got));
    read += *got;
  }
  // A file cut short while it was read cannot give the fingerprint of its announced length.
  if (failed || read != length) return {shown_name, false, kErrorHash, 0, std::nullopt};
  return {shown_name, true, digest.hex(), read, std::nullopt};
}

std::vector<FileCheckResult> check_file_integrity(const fs::path& app_data, const database::SwappableDbPool* pool) {
  const fs::path database = app_data / "data" / core::kDefaultProject / "scada.db";
  std::vector<FileCheckResult> results{file_fingerprint(database, "scada.db")};
  const fs::path config = app_data / "config.json";
  std::error_code ec;
  if (fs::exists(config, ec)) results.push_back(file_fingerprint(config, "config.json"));
  if (pool == nullptr) return results;

  std::string open_path;
  std::string verdict;
  {
    // Path and verdict are taken under one guard so that they describe the same database. The
    // block ends the guard before the open file is hashed below.
    const auto guard = pool->read_pool();
    open_path = guard->path();
    verdict = quick_check(guard.pool());
  }
  // The verdict can only lower is_ok: findings clear it, but "ok" does not repair an entry whose
  // file could not be read.
  const auto attach = [&](FileCheckResult& entry) {
    entry.quick_check = verdict;
    if (verdict != "ok") entry.is_ok = false;
  };
  if (same_file(open_path, database)) {
    // The default project's database was put in first, so front() is its entry whether or not
    // config.json followed.
    attach(results.front());
  } else {
    const fs::path open(open_path);
    // An open file /x/plant/scada.db is shown as "plant/scada.db", which tells it apart from the
    // plain "scada.db" entry.
    FileCheckResult entry = file_fingerprint(open, (open.parent_path().filename() / open.filename()).string());
    attach(entry);
    results.push_back(std::move(entry));
  }
  return results;
}

nlohmann::ordered_json to_json(const FileCheckResult& result) {
  nlohmann::ordered_json out;
  out["file_name"] = result.file_name;
  out["is_ok"] = result.is_ok;
  out["hash"] = result.hash;
  out["size"] = result.size;
  // The key is left out, not set to null, for files SQLite did not check.
  if (result.quick_check) out["quick_check"] = *result.quick_check;
  return out;
}

// The handler keeps a reference to the pool, so the pool must outlive the registered command.
void register_integrity_commands(ipc::Registry& registry, database::SwappableDbPool& pool) {
  registry.add_sync("check_file_integrity", {},
                    [&pool](const ipc::Args&, const ipc::CallContext&) -> Result<nlohmann::json> {
                      nlohmann::json list = nlohmann::json::array();
                      for (const auto& r : check_file_integrity(core::app_data_dir(), &pool))
                        list.push_back(nlohmann::json::parse(to_json(r).dump()));
                      return list;
                    });
}

}  // namespace tavrix::shell
