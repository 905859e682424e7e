// The WebSocket side of a connection the HTTP server hands over after a route accepted the
// handshake. Internal to the HTTP layer: included only by its .cpp files.
#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include "http/address_shares.h"
#include "http/connection_registry.h"
#include "http/websocket_channel.h"

namespace tavrix::http::detail {

struct WebSocketSessionSetup {
  std::shared_ptr<MessageChannel> channel;
  std::shared_ptr<ConnectionRegistry> registry;
  std::chrono::milliseconds send_timeout{5000};  // a peer that stops reading is dropped after it
  // Checked before every message; false ends the session (a token that no longer holds).
  std::function<bool()> still_allowed;
  // The connection's place in its address's share, kept for as long as the session lives.
  std::shared_ptr<AddressLease> address_lease;
};

// Answers the handshake (101 with Sec-WebSocket-Accept) and sends the channel's messages until a
// send fails, times out, the check fails or the server stops. The session never reads.
void start_websocket_session(boost::beast::tcp_stream stream,
                             boost::beast::http::request<boost::beast::http::empty_body> request,
                             WebSocketSessionSetup setup);

}  // namespace tavrix::http::detail
