// One stream of text messages shared by many WebSocket sessions: the producer builds each
// message once and every session sends the same bytes. A session that is still sending when a
// newer message arrives skips to the newest one instead of queueing the backlog.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tavrix::http {

inline constexpr const char* kWebSocketNoUpgradeText =
    "WebSocket request couldn't be upgraded since no upgrade state was present";
inline constexpr const char* kWebSocketTooManyText = "Too many WebSocket sessions";

class MessageChannel {
 public:
  using Message = std::shared_ptr<const std::string>;
  using Listener = std::function<void(const Message&)>;

  virtual ~MessageChannel() = default;
  // What a new session sends at once, before the next published message.
  virtual Message current() = 0;

  std::uint64_t subscribe(Listener listener);
  void unsubscribe(std::uint64_t id);
  std::size_t subscribers() const;
  // Hands the message to every subscriber; listeners only queue it, so this never waits on I/O.
  void publish(const Message& message);

 private:
  mutable std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Listener> listeners_;
};

// What a WebSocket route returns in Response::upgrade after the handshake checks passed.
struct WebSocketUpgrade {
  std::shared_ptr<MessageChannel> channel;
};

}  // namespace tavrix::http
