/*
 * Opens the project database in a fixed order: choose the path, register the vector-search
 * extension, create the folder, build the pool, prepare the schema. Registration comes before the
 * pool because SQLite runs auto-extensions only while a connection is being opened. The chosen
 * extension file and the map of loaded libraries are shared by the whole process, each behind its
 * own mutex.
 */
#include "database/init_database.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "core/db_path.h"
#include "core/logging.h"
#include "core/places.h"
#include "database/schema.h"

namespace tavrix::database {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVec0FileName = "vec0.so";
constexpr const char* kVec0EntryPoint = "sqlite3_vec_init";


std::mutex vec0_file_mutex;
std::optional<fs::path> chosen_vec0_file;  // guarded by vec0_file_mutex

fs::path beside_executable() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return kVec0FileName;
  return exe.parent_path() / kVec0FileName;
}

}  // namespace

void set_vec0_file(std::optional<std::filesystem::path> file) {
  std::lock_guard lock(vec0_file_mutex);
  chosen_vec0_file = std::move(file);
}

std::filesystem::path vec0_file() {
  {
    std::lock_guard lock(vec0_file_mutex);
    if (chosen_vec0_file && !chosen_vec0_file->empty()) return *chosen_vec0_file;
  }
  return beside_executable();
}

std::string choose_database_path() {
  // An empty value would open a private temporary database per connection: treated as unset.
  if (auto chosen = core::db_path_get(); chosen && !chosen->empty()) return *chosen;
  if (auto product = core::product_dir()) return (*product / "data.db").string();
  std::error_code ec;
  // If the working directory cannot be read, current_path gives an empty path and the result is a
  // relative one.
  return (fs::current_path(ec) / core::kProductFolder / "data.db").string();
}

Status register_vec0() {
  static std::mutex mutex;
  static std::map<std::string, void (*)()> loaded;  // by file; handles stay open for the process
  std::lock_guard lock(mutex);
  // vec0_file takes vec0_file_mutex while this function's mutex is held. Code that takes both must
  // keep that order.
  const fs::path file = vec0_file();
  auto known = loaded.find(file.string());
  // A file already in the map is neither checked nor loaded again. Failures are not recorded, so
  // the next call retries them.
  if (known == loaded.end()) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      return make_error("The vector-search extension was not found: " + file.string());
    }
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      return make_error("The vector-search extension " + file.string() + " could not be loaded: " +
                        (why != nullptr ? why : "unknown error"));
    }
    void* symbol = ::dlsym(handle, kVec0EntryPoint);
    if (symbol == nullptr) {
      ::dlclose(handle);
      return make_error("The vector-search extension " + file.string() + " has no entry point " + kVec0EntryPoint);
    }
    // The library must stay mapped from here on, as SQLite calls this entry point on later opens.
    known = loaded.emplace(file.string(), reinterpret_cast<void (*)()>(symbol)).first;
  }
  configure_sqlite();  // the registration starts SQLite
  // Registering the same entry point again is a no-op in SQLite.
  sqlite3_auto_extension(known->second);
  return {};
}

Result<Pool> init_database(PoolOptions options) {
  const std::string path = choose_database_path();
  log()->info("Initializing SQLite DB at: {}", path);

  if (auto st = register_vec0(); !st) return Error{st.error()};

  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    if (!fs::exists(parent, ec)) {
      fs::create_directories(parent, ec);
      // Not fatal here: if the folder is really missing, opening the first connection in
      // Pool::create fails and that error is returned.
      if (ec) log()->debug("Cannot create {}: {}", parent.string(), ec.message());
    }
  }

  auto pool = Pool::create(path, std::move(options));
  if (!pool) return pool;

  std::string version = "unknown";
  // The probe only serves the log; when it fails, the version stays "unknown" and the open goes
  // on.
  auto probe = pool->query("SELECT vec_version()");
  if (probe && !probe->empty() && !probe->front().empty() &&
      std::holds_alternative<std::string>(probe->front().front())) {
    version = std::get<std::string>(probe->front().front());
  } else {
    log()->warn("sqlite-vec version probe failed: {}", probe ? "no row" : probe.error());
  }
  log()->info("sqlite-vec version loaded: {}", version);

  // A schema error fails the whole open, so callers receive a pool only after its schema has been
  // prepared.
  if (auto st = prepare_schema(*pool); !st) return Error{st.error()};
  return pool;
}

}  // namespace tavrix::database
