// The WebSocket tag feed (GET /ws/tags): every period the whole TagCache as one JSON object, tag
// id -> number. One ticker serves every session of all three servers: the cache is serialised
// at most once per tick, under its read lock, and the same buffer goes to everyone; a cache that
// did not change since the last serialisation is not serialised again. Ticks keep a fixed
// schedule and a late ticker skips the ticks it missed.
//
// Owns one thread, started by the constructor and joined by the destructor. It works only
// while at least one session listens.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/tag_cache.h"
#include "http/request.h"
#include "http/websocket_channel.h"

namespace tavrix::http { class Router; }

namespace tavrix::server {

inline constexpr const char* kTagFeedPath = "/ws/tags";
inline constexpr const char* kWsMethodText = "Request method must be `GET`";
inline constexpr const char* kWsConnectionText = "Connection header did not include 'upgrade'";
inline constexpr const char* kWsUpgradeText = "`Upgrade` header did not include 'websocket'";
inline constexpr const char* kWsKeyText = "`Sec-WebSocket-Key` header missing";
inline constexpr const char* kWsVersionText = "`Sec-WebSocket-Version` header did not include '13'";

// {"id":number,...}: numbers in the shortest form that reads back, ".0" on whole values, null
// when not finite; "{}" for an empty map.
std::string serialise_tag_snapshot(const core::TagCache::Map& snapshot);

struct TagFeedOptions {
  std::chrono::milliseconds period{500};
};

class TagFeed : public http::MessageChannel {
 public:
  explicit TagFeed(core::TagCache& tag_cache, TagFeedOptions options = {});
  ~TagFeed() override;
  TagFeed(const TagFeed&) = delete;
  TagFeed& operator=(const TagFeed&) = delete;

  // The message for the cache as it is now (serialised only when it changed).
  Message current() override;
  // One tick's work, for the ticker and the bench: the current message, published.
  void tick();
  std::uint64_t serialisations() const { return serialisations_.load(); }

 private:
  void run(std::stop_token stop);

  core::TagCache& tag_cache_;
  TagFeedOptions options_;
  std::mutex snapshot_mutex_;
  std::uint64_t last_version_ = 0;  // of the cache last_message_ was written from
  Message last_message_;
  std::atomic<std::uint64_t> serialisations_{0};
  std::mutex wait_mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

// The handshake checks in their fixed order; nullopt when the request may be upgraded.
std::optional<http::Response> check_websocket_handshake(const http::Request& request);

void register_tag_feed_route(http::Router& router, std::shared_ptr<TagFeed> feed);

}  // namespace tavrix::server
