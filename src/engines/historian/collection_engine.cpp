/*
 * Runs the historian on an EngineLoop thread. Each pass reads the models from the database, asks
 * the loopback server for the tag list and gives both, with a TagCache snapshot, to the collector,
 * which samples and stores. A failed read or request does not end the pass: it goes on without
 * models, or with cached values alone. Store, Run and loop are built in that order because each
 * uses the one before.
 */
#include "engines/historian/collection_engine.h"

#include "core/logging.h"
#include "core/tag_cache.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "engines/historian/history_rules.h"
#include "engines/historian/sqlite_history_store.h"
#include "engines/log_target.h"
#include "http/loopback_client.h"

namespace tavrix::engines::historian {
namespace {


}  // namespace

std::optional<std::string> read_history_models_text(const database::SwappableDbPool& pool) {
  auto guard = pool.read_pool();
  auto rows = guard->query(kHistoryModelsSql);
  if (!rows) {
    log()->debug("{} reading historyModels failed: {}", kCollectionPrefix, rows.error());
    return std::nullopt;
  }
  // Only a failed query is logged. A missing row, or a value stored as something other than text,
  // gives nullopt silently.
  if (rows->empty() || rows->front().empty()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&rows->front().front())) return *text;
  return std::nullopt;
}

// What the loop thread works with; touched by that thread only.
struct CollectionEngine::Run {
  // `tag_cache` is dereferenced here, so it must not be null, and the collector keeps the address
  // of its freshness data, so the cache must outlive this object.
  Run(const CollectionEngineDeps& deps, HistoryStore& store, const CollectionEngineOptions& options)
      : deps(deps),
        client(options.base_url, options.connect_timeout, options.request_timeout),
        collector(store,
                  CollectorOptions{options.default_dir.empty() ? default_log_dir() : options.default_dir,
                                   options.retention_every, &deps.tag_cache->freshness()},
                  options.clock) {}

  void pass() {
    // Asked again on every pass, so a change of role takes effect with the next pass, without a
    // restart.
    if (deps.is_standby && deps.is_standby()) return;
    const std::vector<database::records::HistoryModel> models = decode_history_models(read_history_models_text(*deps.pool));
    // No read guard is held here: the request may wait up to its time-out.
    std::optional<std::string> reply;
    if (auto got = client.get(kTagsPath)) {
      reply = std::move(got->body);
    } else {
      log()->debug("{} tag list unavailable, values from TagCache: {}", kCollectionPrefix, got.error());
    }
    // The snapshot is taken after the request, so a slow reply does not make the cached values
    // older by the time spent waiting.
    collector.run_cycle(models, reply, deps.tag_cache->snapshot());
  }

  CollectionEngineDeps deps;
  http::LoopbackClient client;
  Collector collector;
};

CollectionEngine::CollectionEngine(CollectionEngineDeps deps, CollectionEngineOptions options) {
  HistoryStore* store = deps.store;
  if (store == nullptr) {
    own_store_ = std::make_unique<SqliteHistoryStore>(*deps.pool);
    store = own_store_.get();
  }
  core::console_line(std::string(kEngineLogPrefix) + kStartingText);
  // Run copies `deps` but holds the store by reference, so the store, owned or passed in, must
  // outlive it.
  run_ = std::make_unique<Run>(deps, *store, options);
  // The loop's function holds a bare pointer to Run, which must therefore stay in place until the
  // thread has ended.
  loop_ = std::make_unique<core::EngineLoop>(
      core::EngineLoop::Options{"[Collection Engine]", options.period, std::chrono::milliseconds(0)},
      [run = run_.get()](std::stop_token) { run->pass(); });
}

// The thread has to end first, since a pass still running uses the collector and the store. The
// order of the members gives the same sequence.
CollectionEngine::~CollectionEngine() { loop_.reset(); }

std::unique_ptr<CollectionEngine> start_collection_engine(const database::SwappableDbPool& pool,
                                                          const core::TagCache& tag_cache, StandbyCheck is_standby,
                                                          CollectionEngineOptions options) {
  return std::make_unique<CollectionEngine>(CollectionEngineDeps{&pool, &tag_cache, nullptr, std::move(is_standby)},
                                            std::move(options));
}

}  // namespace tavrix::engines::historian
