#include "http/server.h"

#include <atomic>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include "core/logging.h"
#include "core/text.h"
#include "http/refusals.h"

namespace tavrix::http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

// How long a refused connection may keep sending before it is closed: the client must get to
// read the refusal, which a reset on unread data would destroy.
constexpr std::chrono::milliseconds kDrainTimeout{2000};

struct Shared {
  ServerOptions options;
  std::shared_ptr<const Router> router;
  std::atomic<std::uint16_t> port{0};
  asio::thread_pool* workers = nullptr;
};

std::optional<std::string_view> optional_view(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

// One connection: requests are read and answered one after another on the connection's strand;
// only the handler itself leaves it, for the worker pool.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<Shared> shared)
      : stream_(std::move(socket)), shared_(std::move(shared)) {}

  void start() {
    beast::error_code ec;
    const auto remote = stream_.socket().remote_endpoint(ec);
    if (!ec) peer_address_ = remote.address().to_string();
    // Every step of the connection runs on its strand, the first one included.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->wait_for_request(); });
  }

 private:
  const ServerOptions& options() const { return shared_->options; }

  void wait_for_request() {
    if (buffer_.size() > 0) {
      read_header();
      return;
    }
    stream_.expires_after(first_ ? options().header_timeout : options().idle_timeout);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      if (ec) return self->close();
      self->buffer_.commit(n);
      self->read_header();
    });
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
    if (ec == bhttp::error::header_limit) return respond(refusal_response(header_too_large()), true);
    if (ec) return respond(refusal_response(bad_request()), true);

    const auto& h = header_parser_->get();
    version_ = h.version();
    keep_alive_ = h.keep_alive();
    request_.method = method_from_string(std::string_view(h.method_string().data(), h.method_string().size()));
    const std::string_view target(h.target().data(), h.target().size());
    const auto q = target.find('?');
    request_.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) request_.raw_query = std::string(target.substr(q + 1));
    for (const auto& field : h) {
      request_.headers.emplace_back(core::ascii_lower(std::string_view(field.name_string().data(), field.name_string().size())),
                                    std::string(field.value().data(), field.value().size()));
    }
    request_.server_type = options().server_type;
    request_.peer_address = peer_address_;
    if (auto origin = request_.header("origin")) origin_ = std::string(*origin);

    const bool body_pending = !header_parser_->is_done();

    if (!options().host_rule.allows(request_.header("host"), shared_->port.load())) {
      core::logger("tavrix::http")->debug("{} refused Host {}", options().log_prefix,
                                          request_.header("host").value_or("(none)"));
      return respond(refusal_response(host_refused()), body_pending);
    }
    if (request_.method == Method::kOptions) {
      return respond(options().cors.preflight(optional_view(origin_)), body_pending, /*decorate=*/false);
    }

    match_ = shared_->router->match(request_.method, request_.path);
    if (!match_.matched()) return respond(*match_.refusal, body_pending);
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

  void refuse_body_limit() {
    respond(refusal_response(body_too_large()), true);
  }

  void read_body() {
    body_parser_.emplace(std::move(*header_parser_));
    header_parser_.reset();
    body_parser_->body_limit(options().max_body_bytes);
    stream_.expires_after(options().body_timeout);
    bhttp::async_read(stream_, buffer_, *body_parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec == bhttp::error::body_limit) return self->refuse_body_limit();
      if (ec) {
        return self->respond(refusal_response(body_unreadable(ec.message())), true);
      }
      self->request_.body = std::move(self->body_parser_->get().body());
      self->body_parser_.reset();
      self->run_handler();
    });
  }

  void run_handler() {
    stream_.expires_never();
    // The session waits while the handler runs, so request_ and match_ are the worker's alone.
    asio::post(*shared_->workers, [self = shared_from_this()] {
      Response response = self->shared_->router->run(self->match_, self->request_);
      asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        self->respond(std::move(response), false);
      });
    });
  }

  void respond(Response response, bool close_after, bool decorate = true) {
    if (decorate) options().cors.decorate(response, optional_view(origin_));
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
    res->version(version_);
    res->result(static_cast<unsigned>(response.status));
    if (!response.content_type.empty()) res->set(bhttp::field::content_type, response.content_type);
    for (const auto& [name, value] : response.headers) res->insert(name, value);
    const std::size_t length = response.body.size();
    // HEAD answers the GET handler's headers, Content-Length included, without the body.
    if (request_.method != Method::kHead) res->body() = std::move(response.body);
    res->content_length(length);
    close_after_ = close_after || !keep_alive_;
    res->keep_alive(!close_after_);

    stream_.expires_after(options().body_timeout);
    bhttp::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      if (self->close_after_) return self->drain_and_close();
      self->first_ = false;
      self->header_parser_.reset();
      self->body_parser_.reset();
      self->wait_for_request();
    });
  }

  void drain_and_close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(kDrainTimeout);
    drain();
  }

  void drain() {
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(65536), [self = shared_from_this()](beast::error_code ec, std::size_t) {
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
  beast::flat_buffer buffer_;
  std::shared_ptr<Shared> shared_;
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
};

}  // namespace

struct Server::Impl {
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::unique_ptr<asio::io_context> ioc;
  std::unique_ptr<asio::thread_pool> workers;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::vector<std::thread> io_threads;
  std::atomic<bool> running{false};

  void accept() {
    acceptor->async_accept(asio::make_strand(*ioc), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      if (!ec) std::make_shared<Session>(std::move(socket), shared)->start();
      accept();
    });
  }
};

Server::Server(ServerOptions options, std::shared_ptr<const Router> router) : impl_(std::make_unique<Impl>()) {
  impl_->shared->options = std::move(options);
  impl_->shared->router = std::move(router);
}

Server::~Server() { stop(); }

Status Server::start(std::chrono::milliseconds retry_for) {
  if (impl_->running) return {};
  const ServerOptions& opts = impl_->shared->options;
  const std::string where = opts.address + ":" + std::to_string(opts.port);

  beast::error_code ec;
  const auto address = asio::ip::make_address(opts.address, ec);
  if (ec) return make_error("Failed to bind " + where + ": " + ec.message());
  const tcp::endpoint endpoint(address, opts.port);

  impl_->ioc = std::make_unique<asio::io_context>(static_cast<int>(std::max<std::size_t>(1, opts.io_threads)));
  const auto deadline = std::chrono::steady_clock::now() + retry_for;
  while (true) {
    auto acceptor = std::make_unique<tcp::acceptor>(*impl_->ioc);
    ec.clear();
    acceptor->open(endpoint.protocol(), ec);
    if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) {
      impl_->acceptor = std::move(acceptor);
      break;
    }
    acceptor.reset();  // before its io_context goes
    if (std::chrono::steady_clock::now() >= deadline) {
      impl_->ioc.reset();
      return make_error("Failed to bind " + where + ": " + ec.message());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  impl_->shared->port = impl_->acceptor->local_endpoint().port();
  impl_->workers = std::make_unique<asio::thread_pool>(std::max<std::size_t>(1, opts.worker_threads));
  impl_->shared->workers = impl_->workers.get();
  impl_->running = true;
  impl_->accept();
  for (std::size_t i = 0; i < std::max<std::size_t>(1, opts.io_threads); ++i) {
    impl_->io_threads.emplace_back([ioc = impl_->ioc.get()] { ioc->run(); });
  }
  core::logger("tavrix::http")->info("{} listening on {}:{}", opts.log_prefix, opts.address, port());
  return {};
}

void Server::stop() {
  if (!impl_->running.exchange(false)) return;
  impl_->ioc->stop();
  for (auto& t : impl_->io_threads) t.join();
  impl_->io_threads.clear();
  // Handlers already running finish; their replies go nowhere. Queued ones are dropped with
  // the pool, which must go before the io_context their sockets belong to.
  impl_->workers->stop();
  impl_->workers->join();
  impl_->workers.reset();
  impl_->shared->workers = nullptr;
  impl_->acceptor.reset();
  impl_->ioc.reset();
  impl_->shared->port = 0;
}

bool Server::running() const { return impl_->running; }

std::uint16_t Server::port() const { return impl_->shared->port; }

const ServerOptions& Server::options() const { return impl_->shared->options; }

}  // namespace tavrix::http
