// TagCache: tag id -> latest value, shared by every engine and the WebSocket feed. The lock is
// held only to copy, insert or serialise; never across I/O.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/tag_freshness.h"

namespace tavrix::core {

class TagCache {
 public:
  using Map = std::unordered_map<std::string, double>;

  void insert(const std::string& id, double value);
  // One write-lock hold for many inserts (the warm-up, a polled batch).
  void insert_many(const std::vector<std::pair<std::string, double>>& values);

  // Where a producer's keys sit in the map, remembered from batch to batch. A producer that sends
  // the same keys every cycle (a port loop) numbers each key once (`place`); a value whose key is
  // still at the remembered entry is stored there without hashing the key again. Any removal
  // forgets every remembered entry, so a place is never used after its entry is gone.
  class Places {
   private:
    friend class TagCache;
    std::vector<Map::value_type*> entries_;
    std::uint64_t generation_ = 0;
  };
  struct PlacedValue {
    std::string id;
    double value = 0;
    std::uint32_t place = 0;  // the producer's own number for `id`, small and dense
  };
  // As insert_many; the later value of a batch wins.
  void insert_many(const std::vector<PlacedValue>& values, Places& places);
  void remove(const std::string& id);
  void clear();
  // Replaces the whole map (the project switch reloads it); what was known of the old
  // project's reads goes with it.
  void replace_all(Map values);
  // When the numbers here were last read from their devices (the polling engines stamp it).
  TagFreshness& freshness() { return freshness_; }
  const TagFreshness& freshness() const { return freshness_; }
  std::optional<double> get(const std::string& id) const;
  Map snapshot() const;
  std::size_t size() const;

  // Moves on with every change to the map; storing the value an entry already holds is none.
  std::uint64_t version() const { return version_.load(std::memory_order_acquire); }
  // Calls `read(map)` under the read lock, so a reader can serialise without copying; answers the
  // version of the map it saw.
  template <typename F>
  std::uint64_t read(F&& read) const {
    std::shared_lock lock(mutex_);
    read(static_cast<const Map&>(values_));
    return version_.load(std::memory_order_relaxed);
  }

 private:
  // Stores `value` at `entry`; true when that changed the entry.
  static bool store(double& entry, double value);
  void changed() { version_.fetch_add(1, std::memory_order_release); }

  mutable std::shared_mutex mutex_;
  Map values_;
  TagFreshness freshness_;
  std::atomic<std::uint64_t> version_{0};  // written under the write lock only
  static std::uint64_t fresh_generation();
  // Renewed whenever an entry may be erased; Places of another generation are forgotten.
  std::uint64_t generation_ = fresh_generation();
};

}  // namespace tavrix::core
