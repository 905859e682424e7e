#include "core/tag_cache.h"

#include <mutex>

namespace tavrix::core {

void TagCache::insert(const std::string& id, double value) {
  std::unique_lock lock(mutex_);
  values_.insert_or_assign(id, value);
}

void TagCache::insert_many(const std::vector<std::pair<std::string, double>>& values) {
  std::unique_lock lock(mutex_);
  for (const auto& [id, value] : values) values_.insert_or_assign(id, value);
}

void TagCache::remove(const std::string& id) {
  std::unique_lock lock(mutex_);
  values_.erase(id);
}

void TagCache::clear() {
  Map old;
  {
    std::unique_lock lock(mutex_);
    old.swap(values_);
  }  // freed outside the lock
}

void TagCache::replace_all(Map values) {
  {
    std::unique_lock lock(mutex_);
    values_.swap(values);
  }  // the old map is freed outside the lock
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
