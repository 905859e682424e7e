#include "http/server.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/error.hpp>

#include "core/logging.h"
#include "http/cloexec_socket.h"
#include "http/http_session.h"
#include "http/log_target.h"

namespace tavrix::http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// The process may hold as many descriptors as its hard limit allows; the soft limit in force
// after that, or 0 when it cannot be read.
std::size_t raise_descriptor_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(limit.rlim_cur);
}

// Errors of accept that pass once descriptors or buffers are freed elsewhere.
bool is_resource_shortage(const beast::error_code& ec) {
  if (ec.category() != boost::system::system_category()) return false;
  const int v = ec.value();
  return v == EMFILE || v == ENFILE || v == ENOBUFS || v == ENOMEM;
}

}  // namespace

struct Server::Impl {
  std::shared_ptr<detail::ServerState> shared = std::make_shared<detail::ServerState>();
  std::unique_ptr<asio::io_context> ioc;
  std::unique_ptr<asio::thread_pool> workers;
  std::unique_ptr<asio::thread_pool> cheap_workers;
  std::unique_ptr<asio::thread_pool> hashing_workers;
  std::unique_ptr<asio::thread_pool> doubtful_hashing_workers;
  std::unique_ptr<tcp::acceptor> acceptor;
  // Keeps the I/O threads alive while every connection waits on a handler and, once the
  // acceptor is closed, nothing else is pending.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> keep_running;
  std::unique_ptr<asio::steady_timer> accept_timer;
  std::vector<std::thread> io_threads;
  std::atomic<bool> running{false};
  std::atomic<bool> accepting{false};
  std::mutex accept_mutex;

  // Past the server's cap, or past its address's share, a new connection is closed at once.
  void admit(tcp::socket socket) {
    beast::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    std::string address = ec ? std::string() : remote.address().to_string();
    std::shared_ptr<detail::AddressLease> lease;
    bool refused = shared->connections->live() >= shared->connection_cap;
    if (refused) {
      core::logger(kHttpLogTarget)->debug("{} {} connections open; a new one is closed", shared->options.log_prefix,
                                         shared->connection_cap);
    } else if (shared->address_shares) {
      lease = shared->address_shares->admit(address);
      refused = lease == nullptr;
      if (refused)
        core::logger(kHttpLogTarget)->debug("{} {} has its share of connections; a new one is closed",
                                           shared->options.log_prefix, address);
    }
    if (refused) {
      beast::error_code ignored;
      socket.close(ignored);
      return;
    }
    detail::start_http_session(std::move(socket), shared, std::move(address), std::move(lease));
  }

  // The connection is taken with accept_cloexec: asio's own accept would leave it open in every
  // program the process starts.
  void accept() {
    acceptor->async_wait(tcp::acceptor::wait_read, [this](beast::error_code ec) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      tcp::socket socket(asio::make_strand(*ioc));
      if (!ec) accept_cloexec(*acceptor, socket, ec);
      // Nothing left to take (another wake-up took it, or the peer gave up while queued).
      if (ec == asio::error::would_block || ec == asio::error::connection_aborted) return accept();
      if (is_resource_shortage(ec)) {
        // The connection stays in the backlog; existing clients are served meanwhile.
        core::logger(kHttpLogTarget)->warn("{} accept failed ({}); retrying in {} ms", shared->options.log_prefix,
                                           ec.message(), shared->options.accept_backoff.count());
        accept_timer->expires_after(shared->options.accept_backoff);
        accept_timer->async_wait([this](beast::error_code wec) {
          if (!wec) accept();
        });
        return;
      }
      if (!ec) admit(std::move(socket));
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
  detail::map_large_blocks_apart();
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
    open_cloexec(*acceptor, endpoint.protocol(), ec);
    if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) acceptor->non_blocking(true, ec);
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
  impl_->cheap_workers = std::make_unique<asio::thread_pool>(std::max<std::size_t>(1, opts.cheap_threads));
  impl_->shared->cheap_workers = impl_->cheap_workers.get();
  impl_->hashing_workers = std::make_unique<asio::thread_pool>(std::max<std::size_t>(1, opts.hashing_threads));
  impl_->shared->hashing_workers = impl_->hashing_workers.get();
  impl_->doubtful_hashing_workers =
      std::make_unique<asio::thread_pool>(std::max<std::size_t>(1, opts.doubtful_hashing_threads));
  impl_->shared->doubtful_hashing_workers = impl_->doubtful_hashing_workers.get();
  impl_->shared->connection_cap = std::max<std::size_t>(1, std::min(opts.max_connections, raise_descriptor_limit() / 4));
  if (opts.max_connections_per_address > 0 || opts.max_unfinished_per_address > 0) {
    impl_->shared->address_shares =
        std::make_shared<detail::AddressShares>(opts.max_connections_per_address, opts.max_unfinished_per_address);
  }
  impl_->accept_timer = std::make_unique<asio::steady_timer>(*impl_->ioc);
  impl_->running = true;
  impl_->accepting = true;
  impl_->shared->connections->stopping = false;
  impl_->accept();
  impl_->keep_running.emplace(impl_->ioc->get_executor());
  for (std::size_t i = 0; i < std::max<std::size_t>(1, opts.io_threads); ++i) {
    impl_->io_threads.emplace_back([ioc = impl_->ioc.get(), prefix = opts.log_prefix] {
      // A handler that throws loses its connection, never the server.
      while (true) {
        try {
          ioc->run();
          return;
        } catch (const std::exception& e) {
          core::logger(kHttpLogTarget)->error("{} connection dropped: {}", prefix, e.what());
        }
      }
    });
  }
  core::logger(kHttpLogTarget)->info("{} listening on {}:{}", opts.log_prefix, opts.address, port());
  return {};
}

void Server::stop_accepting() {
  std::lock_guard lock(impl_->accept_mutex);
  if (!impl_->accepting.exchange(false)) return;
  // The acceptor belongs to the I/O threads; closing it there also ends the pending accept.
  std::promise<void> closed;
  asio::post(*impl_->ioc, [this, &closed] {
    beast::error_code ec;
    impl_->acceptor->close(ec);
    impl_->accept_timer->cancel();
    closed.set_value();
  });
  closed.get_future().wait();
}

void Server::stop() {
  if (!impl_->running.load()) return;
  stop_accepting();
  if (!impl_->running.exchange(false)) return;
  auto& connections = *impl_->shared->connections;
  connections.stopping = true;
  connections.shut_down_all();
  if (!connections.wait_until_empty(impl_->shared->options.stop_grace)) {
    core::logger(kHttpLogTarget)->warn("{} stop: {} connection(s) still busy after the grace period",
                                       impl_->shared->options.log_prefix, connections.live());
  }
  impl_->keep_running.reset();
  impl_->ioc->stop();
  for (auto& t : impl_->io_threads) t.join();
  impl_->io_threads.clear();
  // Handlers already running finish; their replies go nowhere. Queued ones are dropped with
  // the pool, which must go before the io_context their sockets belong to.
  for (auto* pool :
       {&impl_->workers, &impl_->cheap_workers, &impl_->hashing_workers, &impl_->doubtful_hashing_workers}) {
    (*pool)->stop();
    (*pool)->join();
    pool->reset();
  }
  impl_->shared->workers = nullptr;
  impl_->shared->cheap_workers = nullptr;
  impl_->shared->hashing_workers = nullptr;
  impl_->shared->doubtful_hashing_workers = nullptr;
  impl_->accept_timer.reset();
  impl_->acceptor.reset();
  impl_->ioc.reset();
  impl_->shared->port = 0;
}

bool Server::running() const { return impl_->running; }

bool Server::accepting() const { return impl_->accepting; }

std::size_t Server::websocket_sessions() const { return impl_->shared->connections->websockets.load(); }

std::uint16_t Server::port() const { return impl_->shared->port; }

std::size_t Server::connection_cap() const { return impl_->running ? impl_->shared->connection_cap : 0; }

std::size_t Server::open_connections() const { return impl_->shared->connections->live(); }

std::size_t Server::queued_reply_bytes() const { return impl_->shared->queued_reply_bytes; }

const ServerOptions& Server::options() const { return impl_->shared->options; }

}  // namespace tavrix::http
