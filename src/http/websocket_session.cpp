#include "http/websocket_session.h"

#include <array>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/websocket.hpp>

#include "core/logging.h"
#include "http/log_target.h"

namespace tavrix::http::detail {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace bhttp = beast::http;

// A final, unmasked text frame's header for a payload of `size` bytes; returns its length.
std::size_t text_frame_header(std::size_t size, unsigned char (&header)[10]) {
  header[0] = 0x81;
  if (size < 126) {
    header[1] = static_cast<unsigned char>(size);
    return 2;
  }
  if (size <= 0xFFFF) {
    header[1] = 126;
    header[2] = static_cast<unsigned char>(size >> 8);
    header[3] = static_cast<unsigned char>(size);
    return 4;
  }
  header[1] = 127;
  for (int i = 0; i < 8; ++i) header[2 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (56 - 8 * i));
  return 10;
}

class WebSocketSession : public LiveConnection, public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(beast::tcp_stream stream, WebSocketSessionSetup setup)
      : ws_(std::move(stream)), timer_(ws_.get_executor()), setup_(std::move(setup)) {}

  ~WebSocketSession() override {
    setup_.registry->websockets.fetch_sub(1);
    setup_.registry->closed();
  }

  void start(bhttp::request<bhttp::empty_body> request) {
    setup_.registry->websockets.fetch_add(1);
    setup_.registry->opened(weak_from_this());
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.idle_timeout = websocket::stream_base::none();  // the feed never reads; sends have their own deadline
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    auto req = std::make_shared<bhttp::request<bhttp::empty_body>>(std::move(request));
    ws_.async_accept(*req, [self = shared_from_this(), req](beast::error_code ec) {
      if (ec) return self->close();
      self->on_open();
    });
  }

  void shut_down() override {
    asio::post(ws_.get_executor(), [self = shared_from_this()] { self->close(); });
  }

 private:
  void on_open() {
    if (setup_.registry->stopping) return close();
    // Between messages no operation is pending; the session keeps itself until it closes.
    keep_alive_ = shared_from_this();
    std::weak_ptr<WebSocketSession> weak = shared_from_this();
    auto executor = ws_.get_executor();
    subscription_ = setup_.channel->subscribe([weak, executor](const MessageChannel::Message& message) {
      asio::post(executor, [weak, message] {
        if (auto self = weak.lock()) self->deliver(message);
      });
    });
    subscribed_ = true;
    deliver(setup_.channel->current());
  }

  void deliver(const MessageChannel::Message& message) {
    if (closed_ || !message) return;
    if (writing_) {
      pending_ = message;  // ticks that fall due while a send is slow are skipped, not queued
      return;
    }
    send(message);
  }

  void send(MessageChannel::Message message) {
    if (setup_.still_allowed && !setup_.still_allowed()) return close();
    writing_ = true;
    in_flight_ = std::move(message);
    timer_.expires_after(setup_.send_timeout);
    timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      if (ec) return;  // cancelled: the send finished in time
      if (auto self = weak.lock()) {
        core::logger(kHttpLogTarget)->debug("WebSocket peer stopped reading, session dropped");
        self->close();
      }
    });
    frame_header_size_ = text_frame_header(in_flight_->size(), frame_header_);
    const std::array<asio::const_buffer, 2> frame{asio::buffer(frame_header_, frame_header_size_),
                                                  asio::buffer(*in_flight_)};
    const std::size_t total = frame_header_size_ + in_flight_->size();
    // The feed only sends, so after the handshake its frames go straight to the socket: asio's own
    // write loop would cut a large message into 64 KiB system calls.
    auto whole = [total](const beast::error_code& ec, std::size_t done) -> std::size_t { return ec ? 0 : total - done; };
    asio::async_write(beast::get_lowest_layer(ws_).socket(), frame, whole,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->timer_.cancel();
      self->writing_ = false;
      self->in_flight_.reset();
      if (ec) return self->close();
      if (self->pending_) send_pending(self);
    });
  }

  static void send_pending(const std::shared_ptr<WebSocketSession>& self) {
    auto next = std::move(self->pending_);
    self->pending_.reset();
    self->send(std::move(next));
  }

  // Dropped without a closing handshake: the peer is gone or has stopped reading.
  void close() {
    if (closed_) return;
    closed_ = true;
    if (subscribed_) setup_.channel->unsubscribe(subscription_);
    subscribed_ = false;
    timer_.cancel();
    beast::error_code ec;
    auto& socket = beast::get_lowest_layer(ws_).socket();
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket.close(ec);
    // Released last: this may be the final owner, so nothing of the object is used after it.
    auto last = std::move(keep_alive_);
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer timer_;
  WebSocketSessionSetup setup_;
  MessageChannel::Message in_flight_;
  unsigned char frame_header_[10] = {};
  std::size_t frame_header_size_ = 0;
  MessageChannel::Message pending_;
  std::uint64_t subscription_ = 0;
  std::shared_ptr<WebSocketSession> keep_alive_;
  bool subscribed_ = false;
  bool writing_ = false;
  bool closed_ = false;
};

}  // namespace

void start_websocket_session(beast::tcp_stream stream, bhttp::request<bhttp::empty_body> request,
                             WebSocketSessionSetup setup) {
  auto session = std::make_shared<WebSocketSession>(std::move(stream), std::move(setup));
  session->start(std::move(request));
}

}  // namespace tavrix::http::detail
