/*
 * Turns the tag cache into JSON text and publishes it to WebSocket sessions on a timer. The ticker
 * thread runs tick, which takes the message from current and hands it to the channel's
 * subscribers; current reuses its last message while the cache version is unchanged. New sessions
 * arrive through the route, which checks the handshake and attaches the shared feed to a 101
 * response. One mutex guards the kept message, another serves only the ticker's wait.
 */
#include "server/tag_feed.h"

#include "core/json/writer.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "http/router.h"
#include "server/log_target.h"

namespace tavrix::server {

namespace {

// Compares whole list items without regard to case: "keep-alive, Upgrade" contains "upgrade",
// while "upgrades" does not.
bool has_token(std::string_view list, std::string_view token) {
  std::size_t start = 0;
  // The start may equal the size, after a trailing comma or for an empty list; substr then gives
  // an empty item, which is still valid.
  while (start <= list.size()) {
    const auto end = list.find(',', start);
    const auto item = core::trim(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (core::iequals(item, token)) return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string serialise_tag_snapshot(const core::TagCache::Map& snapshot) {
  std::string out;
  out.reserve(2 + snapshot.size() * 24);
  out.push_back('{');
  bool first = true;
  for (const auto& [id, value] : snapshot) {
    if (!first) out.push_back(',');
    first = false;
    core::json::append_json_string(out, id);
    out.push_back(':');
    out += core::json_number(value);
  }
  out.push_back('}');
  return out;
}

// thread_ is declared last, so everything run uses is built before the thread starts, and the
// thread is joined before any of it is destroyed.
TagFeed::TagFeed(core::TagCache& tag_cache, TagFeedOptions options)
    : tag_cache_(tag_cache), options_(options), thread_([this](std::stop_token stop) { run(stop); }) {}

TagFeed::~TagFeed() {
  thread_.request_stop();
  wake_.notify_all();
}

http::MessageChannel::Message TagFeed::current() {
  std::lock_guard lock(snapshot_mutex_);
  // Before the first serialisation there is no message, so version 0 of an unused cache is not
  // mistaken for one already written.
  if (last_message_ && tag_cache_.version() == last_version_) return last_message_;
  std::string text;
  std::uint64_t version = 0;
  try {
    // The version comes from the same read as the text, so a change made after it shows up as a
    // different version on the next call.
    version = tag_cache_.read([&](const core::TagCache::Map& map) { text = serialise_tag_snapshot(map); });
  } catch (const std::exception& e) {
    core::logger(kServerLogTarget)->error("tag feed: snapshot not serialised: {}", e.what());
    return std::make_shared<const std::string>("{}");  // not kept: the next tick tries again
  }
  serialisations_.fetch_add(1);
  last_message_ = std::make_shared<const std::string>(std::move(text));
  last_version_ = version;
  return last_message_;
}

void TagFeed::tick() { publish(current()); }

void TagFeed::run(std::stop_token stop) {
  using clock = std::chrono::steady_clock;
  auto next = clock::now() + options_.period;
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(wait_mutex_);
      if (wake_.wait_until(lock, stop, next, [] { return false; })) return;
    }
    // The wait's predicate is always false, so a stop request and a passed deadline both end it
    // with false; this check tells them apart.
    if (stop.stop_requested()) return;
    if (subscribers() > 0) {
      try {
        tick();
      } catch (const std::exception& e) {
        core::logger(kServerLogTarget)->error("tag feed tick failed: {}", e.what());
      }
    }
    // Fixed schedule; ticks missed while a tick ran long are skipped, not sent in a burst.
    next += options_.period;
    // With a period of 500 ms, a tick due at 1000 that ends at 1700 moves next to 1500, then here
    // to 2000. The period must be above zero for this loop to end.
    const auto now = clock::now();
    while (next <= now) next += options_.period;
  }
}

std::optional<http::Response> check_websocket_handshake(const http::Request& request) {
  if (request.method != http::Method::kGet) return http::Response::text(405, kWsMethodText);
  // Absent headers are read as empty text and fail like wrong ones. The first failed check decides
  // the reply, so the order is visible to clients.
  if (!has_token(request.header("connection").value_or(""), "upgrade")) {
    return http::Response::text(400, kWsConnectionText);
  }
  if (!core::iequals(core::trim(request.header("upgrade").value_or("")), "websocket")) {
    return http::Response::text(400, kWsUpgradeText);
  }
  if (!request.header("sec-websocket-key")) return http::Response::text(400, kWsKeyText);
  if (core::trim(request.header("sec-websocket-version").value_or("")) != "13") {
    return http::Response::text(400, kWsVersionText);
  }
  return std::nullopt;
}

void register_tag_feed_route(http::Router& router, std::shared_ptr<TagFeed> feed) {
  router.get(kTagFeedPath, [feed](http::Request& request) {
    if (auto refused = check_websocket_handshake(request)) return *refused;
    http::Response response = http::Response::empty(101);
    response.upgrade = std::make_shared<http::WebSocketUpgrade>(http::WebSocketUpgrade{feed});
    return response;
  });
}

}  // namespace tavrix::server
