#include "core/tag_cache.h"

#include <atomic>
#include <bit>
#include <mutex>

namespace tavrix::core {

std::uint64_t TagCache::fresh_generation() {
  // Unique across caches, so Places kept for one cache are never taken for another's.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool TagCache::store(double& entry, double value) {
  // Bit for bit: -0.0 is written differently from 0.0, and a NaN stored again is no change.
  if (std::bit_cast<std::uint64_t>(entry) == std::bit_cast<std::uint64_t>(value)) return false;
  entry = value;
  return true;
}

void TagCache::insert(const std::string& id, double value) {
  std::unique_lock lock(mutex_);
  auto [it, inserted] = values_.try_emplace(id, value);
  if (inserted || store(it->second, value)) changed();
}

void TagCache::insert_many(const std::vector<std::pair<std::string, double>>& values) {
  std::unique_lock lock(mutex_);
  bool any = false;
  for (const auto& [id, value] : values) {
    auto [it, inserted] = values_.try_emplace(id, value);
    any = (inserted || store(it->second, value)) || any;
  }
  if (any) changed();
}

void TagCache::insert_many(const std::vector<PlacedValue>& values, Places& places) {
  std::unique_lock lock(mutex_);
  if (places.generation_ != generation_) {
    places.entries_.clear();
    places.generation_ = generation_;
  }
  bool any = false;
  for (const auto& v : values) {
    if (v.place >= places.entries_.size()) places.entries_.resize(v.place + 1, nullptr);
    // Entries stay where they are when the map rehashes; only an erase moves them, and every
    // erase renews the generation.
    Map::value_type*& entry = places.entries_[v.place];
    if (entry == nullptr || entry->first != v.id) {
      auto [it, inserted] = values_.try_emplace(v.id, v.value);
      entry = &*it;
      if (inserted) {
        any = true;
        continue;
      }
    }
    any = store(entry->second, v.value) || any;
  }
  if (any) changed();
}

void TagCache::remove(const std::string& id) {
  std::unique_lock lock(mutex_);
  if (values_.erase(id) != 0) changed();
  generation_ = fresh_generation();
}

void TagCache::clear() {
  Map old;
  {
    std::unique_lock lock(mutex_);
    old.swap(values_);
    generation_ = fresh_generation();
    if (!old.empty()) changed();
  }  // freed outside the lock
}

void TagCache::replace_all(Map values) {
  {
    std::unique_lock lock(mutex_);
    values_.swap(values);
    generation_ = fresh_generation();
    changed();
  }  // the old map is freed outside the lock
  freshness_.clear();
}

std::optional<double> TagCache::get(const std::string& id) const {
  std::shared_lock lock(mutex_);
  auto it = values_.find(id);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

TagCache::Map TagCache::snapshot() const {
  std::shared_lock lock(mutex_);
  return values_;
}

std::size_t TagCache::size() const {
  std::shared_lock lock(mutex_);
  return values_.size();
}

}  // namespace tavrix::core
