// The historian: every second, for the history models of the open project, records tag values
// into day CSV files and, through its store, the monthly history tables and `tag_current`.
// The engine owns its thread (an EngineLoop); destroying it stops the thread and waits for it.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/engine_loop.h"
#include "engines/historian/collector.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::historian {

inline constexpr const char* kTagsPath = "/api/tags";
inline constexpr const char* kHistoryModelsSql = "SELECT value FROM configs WHERE key = 'historyModels'";

// True while this node stands by for an active peer; the historian then reads, records and
// removes nothing.
using StandbyCheck = std::function<bool()>;

struct CollectionEngineOptions {
  std::string base_url = "http://127.0.0.1:5001";
  std::chrono::milliseconds period{1000};
  std::chrono::milliseconds connect_timeout{2000};
  std::chrono::milliseconds request_timeout{2000};
  std::filesystem::path default_dir;  // empty: default_log_dir()
  std::chrono::seconds retention_every{3601};
  HistorianClock clock;
};

struct CollectionEngineDeps {
  const database::SwappableDbPool* pool = nullptr;  // the models; and the samples unless `store` is set
  const core::TagCache* tag_cache = nullptr;
  HistoryStore* store = nullptr;                    // null: the SQLite store on `pool`
  StandbyCheck is_standby;                          // empty: never standing by
};

// The stored "historyModels" text of the open project; nullopt when absent or not readable.
std::optional<std::string> read_history_models_text(const database::SwappableDbPool& pool);

class CollectionEngine {
 public:
  CollectionEngine(CollectionEngineDeps deps, CollectionEngineOptions options = {});
  ~CollectionEngine();
  CollectionEngine(const CollectionEngine&) = delete;
  CollectionEngine& operator=(const CollectionEngine&) = delete;

 private:
  struct Run;
  std::unique_ptr<HistoryStore> own_store_;
  std::unique_ptr<Run> run_;
  std::unique_ptr<core::EngineLoop> loop_;
};

// Starts the historian on the shared pool; the returned engine runs until it is destroyed.
std::unique_ptr<CollectionEngine> start_collection_engine(const database::SwappableDbPool& pool,
                                                          const core::TagCache& tag_cache,
                                                          StandbyCheck is_standby = {},
                                                          CollectionEngineOptions options = {});

}  // namespace tavrix::engines::historian
