#include "http/http_session.h"

#include <fcntl.h>
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/file.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include "core/logging.h"
#include "core/text.h"
#include "http/framing.h"
#include "http/log_target.h"
#include "http/refusals.h"
#include "http/websocket_session.h"

namespace tavrix::http::detail {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

// How long a refused connection may keep sending before it is closed: the client must get to
// read the refusal, which a reset on unread data would destroy.
constexpr std::chrono::milliseconds kDrainTimeout{2000};
// Files go out in pieces of this size, so a large asset never sits in memory whole.
constexpr std::size_t kFileChunkBytes = 64u * 1024u;
// Blocks at least this large are mapped on their own and unmapped when freed.
constexpr std::size_t kMappedApartBytes = 4u * 1024u * 1024u;

void release_body(std::string& body) { std::string().swap(body); }

// The bytes of a header section as sent: each field line with its separator and line end.
template <class Fields>
std::size_t header_section_bytes(const Fields& fields) {
  std::size_t n = 0;
  for (const auto& field : fields) n += field.name_string().size() + field.value().size() + 4;
  return n;
}

// Room for a whole header section, and never room for a field line longer than Beast can
// store (it throws past 65535 bytes): trailers have no limit of their own in the parser.
std::size_t buffer_limit(const ServerOptions& options) {
  return std::clamp<std::size_t>(options.max_header_bytes, 4096, 65535);
}

std::optional<std::string_view> optional_view(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

// One connection: requests are read and answered one after another on the connection's strand;
// only the handler itself leaves it, for the worker pool.
class HttpSession : public LiveConnection, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, std::shared_ptr<ServerState> shared, std::string peer_address,
              std::shared_ptr<AddressLease> lease)
      : stream_(std::move(socket)),
        executor_(stream_.get_executor()),
        buffer_(buffer_limit(shared->options)),
        shared_(std::move(shared)),
        peer_address_(std::move(peer_address)),
        lease_(std::move(lease)) {}
  ~HttpSession() override {
    release_queued_reply();
    shared_->connections->closed();
  }

  void shut_down() override {
    asio::post(executor_, [self = shared_from_this()] {
      if (self->idle_ && !self->upgraded_) self->close();
    });
  }

  void start() {
    shared_->connections->opened(weak_from_this());
    // Every step of the connection runs on its strand, the first one included.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->wait_for_request(); });
  }

 private:
  const ServerOptions& options() const { return shared_->options; }

  void wait_for_request() {
    if (buffer_.size() > 0) {
      if (!begin_request()) return close();
      read_header();
      return;
    }
    if (shared_->connections->stopping) return close();
    idle_ = true;
    stream_.expires_after(first_ ? options().header_timeout : options().idle_timeout);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      self->idle_ = false;
      if (ec) return self->close();
      self->buffer_.commit(n);
      if (!self->begin_request()) return self->close();
      self->read_header();
    });
  }

  // A request's first bytes have come; false when its address already has its share of
  // requests still being received.
  bool begin_request() {
    if (!lease_ || lease_->begin_request()) return true;
    core::logger(kHttpLogTarget)->debug("{} {} has its share of unfinished requests; its connection is closed",
                                        options().log_prefix, peer_address_);
    return false;
  }

  // The request has been read whole, or refused while being read.
  void end_request() {
    if (lease_) lease_->end_request();
  }

  void read_header() {
    header_parser_.emplace();
    header_parser_->header_limit(static_cast<std::uint32_t>(options().max_header_bytes));
    header_parser_->body_limit(boost::none);  // the limit applies after routing
    stream_.expires_after(options().header_timeout);
    bhttp::async_read_header(stream_, buffer_, *header_parser_,
                             [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
  }

  void on_header(beast::error_code ec) {
    if (ec == bhttp::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
        ec == asio::error::connection_reset || ec == asio::error::eof) {
      return close();
    }
    version_ = 11;
    keep_alive_ = false;
    request_ = Request{};
    origin_.reset();
    if (ec == bhttp::error::header_limit || ec == bhttp::error::buffer_overflow) {
      return respond(refusal_response(header_too_large()), true);
    }
    if (ec) return respond(refusal_response(bad_request()), true);

    const auto& h = header_parser_->get();
    version_ = h.version();
    keep_alive_ = h.keep_alive();
    request_.method = method_from_string(std::string_view(h.method_string().data(), h.method_string().size()));
    for (const auto& field : h) {
      request_.headers.emplace_back(core::ascii_lower(std::string_view(field.name_string().data(), field.name_string().size())),
                                    std::string(field.value().data(), field.value().size()));
    }
    // Framing first, and every refusal here closes the connection: when the length of a body
    // cannot be told for certain, none of the bytes after this head may be read as a request.
    std::vector<std::string_view> transfer_encodings;
    std::size_t hosts = 0;
    for (const auto& [name, value] : request_.headers) {
      if (name == "transfer-encoding") transfer_encodings.emplace_back(value);
      if (name == "host") ++hosts;
    }
    if (auto refused = check_transfer_encoding(transfer_encodings, version_)) {
      return respond(refusal_response(*refused), true);
    }
    if (hosts > 1) return respond(Response::text(kStatusBadRequest, std::string(kDuplicateHostText)), true);
    auto target = parse_request_target(std::string_view(h.target().data(), h.target().size()), request_.method);
    if (!target) return respond(Response::text(kStatusBadRequest, std::string(kBadTargetText)), true);
    request_.path = std::move(target->path);
    request_.raw_query = std::move(target->raw_query);
    if (target->authority) set_host(*target->authority);
    request_.server_type = options().server_type;
    request_.peer_address = peer_address_;
    if (auto origin = request_.header("origin")) origin_ = std::string(*origin);

    const bool body_pending = !header_parser_->is_done();

    if (!options().host_rule.allows(request_.header("host"), shared_->port.load())) {
      core::logger(kHttpLogTarget)->debug("{} refused Host {}", options().log_prefix,
                                          request_.header("host").value_or("(none)"));
      return respond(refusal_response(host_refused()), body_pending);
    }
    if (request_.method == Method::kOptions) {
      return respond(options().cors.preflight(optional_view(origin_)), body_pending, /*decorate=*/false);
    }
    if (options().refuse_foreign_origins && origin_ && !options().cors.allows(*origin_)) {
      core::logger(kHttpLogTarget)->debug("{} refused Origin {}", options().log_prefix, *origin_);
      return respond(refusal_response(origin_refused()), body_pending);
    }
    if (options().request_filter) {
      if (auto refused = options().request_filter(request_)) return respond(std::move(*refused), body_pending);
    }

    match_ = shared_->router->match(request_.method, request_.path);
    if (!match_.matched()) {
      if (options().fallback && match_.refusal && match_.refusal->status == 404) {
        return run_fallback(body_pending);
      }
      return respond(*match_.refusal, body_pending);
    }
    if (auto refused = shared_->router->admit(match_, request_)) return respond(std::move(*refused), body_pending);
    if (!body_pending) return run_handler();

    const auto length = header_parser_->content_length();
    if (length && *length > options().max_body_bytes) return refuse_body_limit();

    const auto expect = h[bhttp::field::expect];
    if (version_ >= 11 && core::iequals(std::string_view(expect.data(), expect.size()), "100-continue")) {
      auto cont = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_, version_);
      stream_.expires_after(options().body_timeout);
      bhttp::async_write(stream_, *cont, [self = shared_from_this(), cont](beast::error_code wec, std::size_t) {
        if (wec) return self->close();
        self->read_body();
      });
      return;
    }
    read_body();
  }

  // An absolute-form target names the resource's authority, which stands in for any Host header.
  void set_host(const std::string& authority) {
    for (auto& [name, value] : request_.headers) {
      if (name == "host") {
        value = authority;
        return;
      }
    }
    request_.headers.emplace_back("host", authority);
  }

  void refuse_body_limit() {
    drop_body_parser();  // what was read of the body goes now, not once the refusal is drained
    respond(refusal_response(body_too_large()), true);
  }

  void drop_body_parser() {
    if (!body_parser_) return;
    release_body(body_parser_->get().body());
    body_parser_.reset();
  }

  void read_body() {
    body_parser_.emplace(std::move(*header_parser_));
    header_parser_.reset();
    body_parser_->body_limit(options().max_body_bytes);
    // Each read takes only what the buffer has room for; left at the header's few kB, a large
    // body would come in many reads, each with its own wake-up, timer and re-arm.
    if (const auto length = body_parser_->content_length()) {
      buffer_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() + *length, buffer_.max_size())));
    }
    stream_.expires_after(options().body_timeout);
    bhttp::async_read(stream_, buffer_, *body_parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec == bhttp::error::body_limit) return self->refuse_body_limit();
      // Trailers join the header section and share its limit; the bounded buffer stops
      // trailers that never end.
      if (ec == bhttp::error::buffer_overflow ||
          (!ec && header_section_bytes(self->body_parser_->get()) > self->options().max_header_bytes)) {
        self->drop_body_parser();
        return self->respond(refusal_response(header_too_large()), true);
      }
      if (ec) {
        self->drop_body_parser();
        return self->respond(refusal_response(body_unreadable(ec.message())), true);
      }
      self->request_.body = std::move(self->body_parser_->get().body());
      self->body_parser_.reset();
      self->run_handler();
    });
  }

  void run_handler() {
    end_request();
    stream_.expires_never();
    // The session waits while the handler runs, so request_ and match_ are the worker's alone.
    asio::post(shared_->lane(match_.lane), [self = shared_from_this()] {
      Response response = self->shared_->router->run(self->match_, self->request_);
      // A kept-alive connection may idle for minutes: it keeps no body it has answered.
      release_body(self->request_.body);
      self->request_.admission.reset();
      asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        if (response.upgrade) return self->upgrade(std::move(response));
        self->respond(std::move(response), false);
      });
    });
  }

  // Paths without a route on a server that has a fallback; its answers are outside the CORS rule.
  void run_fallback(bool body_pending) {
    end_request();
    stream_.expires_never();
    asio::post(*shared_->workers, [self = shared_from_this(), body_pending] {
      Response response;
      try {
        response = self->options().fallback(self->request_);
      } catch (const std::exception& e) {
        core::logger(kHttpLogTarget)->error("{} {} failed: {}", method_name(self->request_.method), self->request_.path,
                                            e.what());
        response = Response::empty(500);
      }
      asio::post(self->stream_.get_executor(), [self, body_pending, response = std::move(response)]() mutable {
        self->respond(std::move(response), body_pending, /*decorate=*/false);
      });
    });
  }

  void upgrade(Response response) {
    if (version_ < 11 || !header_parser_) {
      return respond(Response::text(426, kWebSocketNoUpgradeText), true);
    }
    if (shared_->connections->websockets.load() >= options().max_websocket_sessions) {
      return respond(Response::text(503, kWebSocketTooManyText), true);
    }
    WebSocketSessionSetup setup;
    setup.channel = response.upgrade->channel;
    setup.registry = shared_->connections;
    setup.send_timeout = options().websocket_send_timeout;
    setup.address_lease = lease_;
    if (options().request_filter || request_.still_admitted) {
      setup.still_allowed = [filter = options().request_filter, request = request_] {
        return (!filter || !filter(request)) && (!request.still_admitted || request.still_admitted());
      };
    }
    upgraded_ = true;
    start_websocket_session(std::move(stream_), header_parser_->release(), std::move(setup));
  }

  void respond(Response response, bool close_after, bool decorate = true) {
    end_request();
    if (decorate) options().cors.decorate(response, optional_view(origin_));
    if (!response.file_path.empty()) return respond_file(std::move(response), close_after);
    if (!reserve_queued_reply(response.body.size())) {
      core::logger(kHttpLogTarget)->warn("{} replies unread by their clients pass {} bytes; answering 503",
                                         options().log_prefix, options().max_queued_reply_bytes);
      response = refusal_response(replies_queued());
      if (decorate) options().cors.decorate(response, optional_view(origin_));
      close_after = true;
    }
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
    res->version(version_);
    res->result(static_cast<unsigned>(response.status));
    if (!response.content_type.empty()) res->set(bhttp::field::content_type, response.content_type);
    for (const auto& [name, value] : response.headers) res->insert(name, value);
    for (const auto& [name, value] : options().response_headers) res->set(name, value);
    const std::size_t length = response.body.size();
    // HEAD answers the GET handler's headers, Content-Length included, without the body.
    if (request_.method != Method::kHead) res->body() = std::move(response.body);
    res->content_length(length);
    close_after_ = close_after || !keep_alive_ || shared_->connections->stopping;
    res->keep_alive(!close_after_);

    stream_.expires_after(options().body_timeout);
    bhttp::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      self->release_queued_reply();
      if (ec) return self->close();
      self->after_response();
    });
  }

  void after_response() {
    if (close_after_) return drain_and_close();
    first_ = false;
    header_parser_.reset();
    body_parser_.reset();
    wait_for_request();
  }

  struct FileReply {
    beast::file file;
    std::uint64_t remaining = 0;
    std::vector<char> chunk;
    bhttp::response<bhttp::buffer_body> message;
    std::optional<bhttp::response_serializer<bhttp::buffer_body>> serializer;
  };

  // The reply's headers, then the file in 64 KiB pieces; HEAD gets the headers alone.
  void respond_file(Response response, bool close_after) {
    auto reply = std::make_shared<FileReply>();
    beast::error_code ec;
    // Opened here rather than by beast::file, which leaves the descriptor inheritable.
    const int fd = ::open(response.file_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      reply->file.native_handle(fd);
    } else {
      ec.assign(errno, boost::system::system_category());
    }
    if (!ec) reply->remaining = reply->file.size(ec);
    if (ec) {
      Response missing = Response::empty(404);
      return respond(std::move(missing), close_after, false);
    }
    auto& res = reply->message;
    res.version(version_);
    res.result(static_cast<unsigned>(response.status));
    if (!response.content_type.empty()) res.set(bhttp::field::content_type, response.content_type);
    for (const auto& [name, value] : response.headers) res.insert(name, value);
    for (const auto& [name, value] : options().response_headers) res.set(name, value);
    res.content_length(reply->remaining);
    close_after_ = close_after || !keep_alive_ || shared_->connections->stopping;
    res.keep_alive(!close_after_);
    res.body().data = nullptr;
    res.body().more = true;
    reply->serializer.emplace(res);
    stream_.expires_after(options().body_timeout);
    bhttp::async_write_header(stream_, *reply->serializer, [self = shared_from_this(), reply](beast::error_code wec, std::size_t) {
      if (wec) return self->close();
      if (self->request_.method == Method::kHead) return self->after_response();
      self->write_file_chunk(reply);
    });
  }

  void write_file_chunk(const std::shared_ptr<FileReply>& reply) {
    beast::error_code ec;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(reply->remaining, kFileChunkBytes));
    reply->chunk.resize(std::max<std::size_t>(want, 1));
    std::size_t got = 0;
    if (want > 0) got = reply->file.read(reply->chunk.data(), want, ec);
    if (ec || got != want) return close();  // the file shrank under us: the length promised cannot be kept
    reply->remaining -= got;
    reply->message.body().data = want > 0 ? reply->chunk.data() : nullptr;
    reply->message.body().size = got;
    reply->message.body().more = reply->remaining > 0;
    stream_.expires_after(options().body_timeout);
    bhttp::async_write(stream_, *reply->serializer, [self = shared_from_this(), reply](beast::error_code wec, std::size_t) {
      if (wec == bhttp::error::need_buffer) wec = {};
      if (wec) return self->close();
      if (reply->serializer->is_done()) return self->after_response();
      self->write_file_chunk(reply);
    });
  }

  // Counts a reply against the server's budget of unread replies until its write completes.
  bool reserve_queued_reply(std::size_t bytes) {
    auto& queued = shared_->queued_reply_bytes;
    std::size_t now = queued.load();
    do {
      if (bytes > 0 && now + bytes > options().max_queued_reply_bytes) return false;
    } while (!queued.compare_exchange_weak(now, now + bytes));
    reserved_reply_bytes_ = bytes;
    return true;
  }

  void release_queued_reply() {
    shared_->queued_reply_bytes -= reserved_reply_bytes_;
    reserved_reply_bytes_ = 0;
  }

  void drain_and_close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(kDrainTimeout);
    drain();
  }

  void drain() {
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(std::min<std::size_t>(65536, buffer_.max_size())),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->drain();
    });
  }

  void close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.socket().close(ec);
  }

  beast::tcp_stream stream_;
  beast::tcp_stream::executor_type executor_;  // kept apart: stream_ is moved away on an upgrade
  beast::flat_buffer buffer_;
  std::shared_ptr<ServerState> shared_;
  std::optional<bhttp::request_parser<bhttp::empty_body>> header_parser_;
  std::optional<bhttp::request_parser<bhttp::string_body>> body_parser_;
  Request request_;
  RouteMatch match_;
  std::optional<std::string> origin_;
  std::string peer_address_;
  unsigned version_ = 11;
  bool keep_alive_ = false;
  bool close_after_ = false;
  bool first_ = true;
  bool idle_ = false;  // waiting for the next request of a kept-alive connection
  bool upgraded_ = false;
  std::size_t reserved_reply_bytes_ = 0;
  std::shared_ptr<AddressLease> lease_;
};

}  // namespace

// glibc raises its threshold for mapping a block apart to the size of the largest one freed so
// far; a large body is then carved from a thread's arena, and freeing it leaves its pages there,
// where neither its own trimming nor malloc_trim gives them back. A fixed threshold keeps every
// large body mapped apart, so its pages go back as soon as it is freed.
void map_large_blocks_apart() {
  static std::once_flag once;
  std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedApartBytes)); });
}

void start_http_session(tcp::socket socket, std::shared_ptr<ServerState> shared, std::string peer_address,
                        std::shared_ptr<AddressLease> lease) {
  std::make_shared<HttpSession>(std::move(socket), std::move(shared), std::move(peer_address), std::move(lease))
      ->start();
}

}  // namespace tavrix::http::detail
