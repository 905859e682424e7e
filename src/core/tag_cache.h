// TagCache: tag id -> latest value, shared by every engine and the WebSocket feed. The lock is
// held only to copy, insert or serialise; never across I/O.
#pragma once
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrix::core {

class TagCache {
 public:
  using Map = std::unordered_map<std::string, double>;

  void insert(const std::string& id, double value);
  // One write-lock hold for many inserts (the warm-up, a polled batch).
  void insert_many(const std::vector<std::pair<std::string, double>>& values);
  void remove(const std::string& id);
  void clear();
  // Replaces the whole map (the project switch reloads it).
  void replace_all(Map values);
  std::optional<double> get(const std::string& id) const;
  Map snapshot() const;
  std::size_t size() const;

 private:
  mutable std::shared_mutex mutex_;
  Map values_;
};

}  // namespace tavrix::core
