/*
 * Starts, restarts and stops three HTTP servers that share one router. Each server has a slot
 * holding the running server and its last reported state under a mutex; the web and mobile servers
 * add a control mutex, taken first, that keeps the saved setting and the start or stop together.
 * Web and mobile starts build their options and pass through replace, which closes the old
 * listener, hands the old server to retire and binds the new one. The loopback server is started
 * once at set-up and fills its slot directly.
 */
#include "server/network_servers.h"

#include "core/logging.h"
#include "http/server.h"
#include "http/static_files.h"
#include "server/log_target.h"
#include "server/mobile_token_check.h"

namespace tavrix::server {

namespace {

std::string address_text(const std::string& address, std::uint16_t port) {
  return address + ":" + std::to_string(port);
}

// Server::start's error reads "Failed to bind <address>: <reason>"; the lines want the reason.
std::string bind_reason(const std::string& error) {
  const auto at = error.find(": ");
  return at == std::string::npos ? error : error.substr(at + 2);
}

}  // namespace

// Starts nothing. Both settings objects are kept by reference and must outlive this object.
NetworkServers::NetworkServers(WebServerSettings& web_settings, MobileServerSettings& mobile_settings,
                               NetworkServerOptions options)
    : web_settings_(web_settings), mobile_settings_(mobile_settings), options_(std::move(options)) {}

NetworkServers::~NetworkServers() {
  for (Slot* slot : {&mobile_, &web_, &loopback_}) {
    std::shared_ptr<http::Server> server;
    {
      // The lock covers only taking the server out of the slot; the stop runs without it, so a
      // state query does not wait for requests to finish.
      std::lock_guard lock(slot->mutex);
      server = std::move(slot->server);
    }
    if (server) server->stop();
  }
  std::lock_guard lock(retire_mutex_);
  // Servers retired by earlier restarts may still be stopping on their own threads.
  for (auto& f : retiring_) f.wait();
}

// A server gets the router when it is built, so a later call reaches only the servers started
// after it.
void NetworkServers::set_router(std::shared_ptr<const http::Router> router) { router_ = std::move(router); }

void NetworkServers::retire(std::shared_ptr<http::Server> server) {
  std::lock_guard lock(retire_mutex_);
  // Drops the stops that have finished, polling without waiting, so that the list does not grow
  // with each restart.
  std::erase_if(retiring_, [](std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // The future has to be kept: the destructor of a std::async future waits for its task, so
  // dropping it would block the caller for the whole stop. The captured pointer keeps the server
  // alive until then.
  retiring_.push_back(std::async(std::launch::async, [server = std::move(server)] { server->stop(); }));
}

ListenState NetworkServers::replace(Slot& slot, const char* prefix, std::shared_ptr<http::Server> next,
                                    std::uint16_t port, std::chrono::milliseconds retry_for) {
  // Held through the bind, so the state queries wait and see the outcome, not a half-finished
  // change.
  std::lock_guard lock(slot.mutex);
  if (slot.server) {
    // The old listener is closed before the new one binds; the rest of its stop runs apart.
    core::console_line(std::string(prefix) + " Shutdown signal received.");
    // Needed before the start below, since a restart commonly asks for the same port, which the
    // old listener would still occupy.
    slot.server->stop_accepting();
    retire(std::move(slot.server));
    slot.server.reset();
  }
  const std::string where = address_text(next->options().address, port);
  core::console_line(std::string(prefix) + " Attempting to bind on http://" + where);
  ListenState state;
  // The old server is already gone here, so after a failed bind the slot is empty and only the
  // error remains.
  if (auto started = next->start(retry_for); !started) {
    state.bind_error = bind_reason(started.error());
    core::console_error_line(std::string(prefix) + " FATAL: Failed to bind port " + std::to_string(port) + ": " +
                             state.bind_error);
  } else {
    state.listening = true;
    // Taken from the server and not from `port`: when port 0 is asked for, the system chooses the
    // number.
    state.port = next->port();
    core::console_line(std::string(prefix) + " ✅ LISTENING on http://" + address_text(next->options().address, state.port));
    slot.server = std::move(next);
  }
  // Replaced as a whole, so a successful start also clears the error of an earlier failed one.
  slot.state = state;
  return state;
}

void NetworkServers::stop_slot(Slot& slot, const char* prefix) {
  std::lock_guard lock(slot.mutex);
  // Reset before the test for a server, so that a stop after a failed start clears its error too.
  slot.state = ListenState{};
  if (!slot.server) return;
  core::console_line(std::string(prefix) + " Shutdown signal received.");
  slot.server->stop_accepting();
  retire(std::move(slot.server));
  slot.server.reset();
}

ListenState NetworkServers::start_web(std::uint16_t port) {
  const auto folder = options_.front_end_folder.value_or(
      http::find_front_end_folder(http::executable_dir(), std::filesystem::current_path()));
  core::console_line(std::string(kWebServerPrefix) + " Serving UI from: " + folder.string());
  auto files = std::make_shared<const http::StaticFiles>(folder);

  http::ServerOptions o;
  o.address = options_.web_address;
  o.port = port;
  o.server_type = http::ServerType::kWeb;
  o.host_rule = http::HostRule{};  // served to the network under any name
  o.log_prefix = kWebServerPrefix;
  // The captured pointer keeps the files available to a retired server that is still finishing
  // requests.
  o.fallback = [files](http::Request& request) { return files->serve(request); };
  o.response_headers = {{"Content-Security-Policy", kWebContentSecurityPolicy},
                        {"X-Content-Type-Options", "nosniff"},
                        {"Referrer-Policy", kWebReferrerPolicy}};
  o.max_connections = options_.max_connections;
  o.max_connections_per_address = options_.max_connections_per_address;
  o.max_unfinished_per_address = options_.max_unfinished_per_address;
  o.max_websocket_sessions = options_.websocket_sessions_per_server;
  o.websocket_send_timeout = options_.websocket_send_timeout;
  o.stop_grace = options_.stop_grace;
  // No time for retries: a taken port is reported to the caller at once.
  return replace(web_, kWebServerPrefix, std::make_shared<http::Server>(o, router_), port, std::chrono::milliseconds(0));
}

ListenState NetworkServers::start_mobile() {
  http::ServerOptions o;
  o.address = options_.mobile_address;
  o.port = options_.mobile_port;
  o.server_type = http::ServerType::kMobile;
  o.host_rule = http::HostRule{};
  o.log_prefix = kMobileServerPrefix;
  o.max_connections = options_.max_connections;
  o.max_connections_per_address = options_.max_connections_per_address;
  o.max_unfinished_per_address = options_.max_unfinished_per_address;
  // The filter keeps a pointer to the settings and asks them at each request, so a changed token
  // applies without a restart.
  o.request_filter = [settings = &mobile_settings_](const http::Request& request) {
    return check_mobile_token(*settings, request);
  };
  o.max_websocket_sessions = options_.websocket_sessions_per_server;
  o.websocket_send_timeout = options_.websocket_send_timeout;
  o.stop_grace = options_.stop_grace;
  return replace(mobile_, kMobileServerPrefix, std::make_shared<http::Server>(o, router_), options_.mobile_port,
                 std::chrono::milliseconds(0));
}

// Called once, from start_at_setup, so there is no old server to replace and no control mutex to
// take.
void NetworkServers::start_loopback() {
  http::ServerOptions o;
  o.address = options_.loopback_address;
  o.port = options_.loopback_port;
  o.server_type = http::ServerType::kLoopback;
  o.log_prefix = kLoopbackPrefix;
  o.refuse_foreign_origins = true;  // the desktop window's origin, or none
  o.max_websocket_sessions = options_.websocket_sessions_per_server;
  o.websocket_send_timeout = options_.websocket_send_timeout;
  o.stop_grace = options_.stop_grace;
  auto server = std::make_shared<http::Server>(o, router_);
  const std::string prefix = kLoopbackPrefix;
  core::console_line(prefix + " Starting " + kLoopbackName + " backend on http://" +
                     address_text(o.address, o.port));
  std::lock_guard lock(loopback_.mutex);
  // This can wait up to loopback_bind_retry, 5 seconds by default, and loopback_state() waits with
  // it.
  if (auto started = server->start(options_.loopback_bind_retry); !started) {
    loopback_.state.bind_error = bind_reason(started.error());
    core::console_error_line(prefix + " FATAL: Failed to bind port " + std::to_string(o.port) + ": " +
                             loopback_.state.bind_error);
    return;
  }
  loopback_.state = ListenState{true, server->port(), {}};
  core::console_line(prefix + " ✅ " + kLoopbackName + " server LISTENING on http://" +
                     address_text(o.address, server->port()));
  loopback_.server = std::move(server);
}

void NetworkServers::start_at_setup() {
  if (mobile_settings_.get().auto_start) {
    std::lock_guard control(mobile_control_);
    // The private start is used because start_mobile_server() would lock mobile_control_ a second
    // time. Its result is dropped, so a failed bind does not hold up the other servers.
    start_mobile();
  }
  {
    std::lock_guard control(web_control_);
    const auto web = web_settings_.get();
    if (web.auto_start) start_web(web.port);
  }
  start_loopback();
}

NetworkServers::WebStart NetworkServers::start_web_server(std::uint16_t port, bool allow_control) {
  // Held until the new server is up or has failed, so a stop arriving meanwhile cannot slip in
  // between the saved values and the start.
  std::lock_guard control(web_control_);
  WebStart result;
  // A file that cannot be written is logged; the servers follow the values in memory.
  (void)web_settings_.update(
      [&](WebServerValues& v) {
        v.auto_start = true;
        v.port = port;
        v.allow_control = allow_control;
      },
      &result.values);
  // Runs even when only allow_control has changed; the running server is replaced all the same.
  result.state = start_web(port);
  return result;
}

void NetworkServers::stop_web_server() {
  // Only auto_start is changed below, so the saved port and allow_control remain for the next
  // start.
  std::lock_guard control(web_control_);
  (void)web_settings_.update([](WebServerValues& v) { v.auto_start = false; });
  stop_slot(web_, kWebServerPrefix);
}

ListenState NetworkServers::start_mobile_server() {
  std::lock_guard control(mobile_control_);
  (void)mobile_settings_.set_auto_start(true);
  return start_mobile();
}

void NetworkServers::stop_mobile_server() {
  std::lock_guard control(mobile_control_);
  (void)mobile_settings_.set_auto_start(false);
  stop_slot(mobile_, kMobileServerPrefix);
}

ListenState NetworkServers::web_state() const {
  // Waits while a start or stop holds the slot, then returns a copy that stays valid after the
  // lock is released.
  std::lock_guard lock(web_.mutex);
  return web_.state;
}

ListenState NetworkServers::mobile_state() const {
  std::lock_guard lock(mobile_.mutex);
  return mobile_.state;
}

ListenState NetworkServers::loopback_state() const {
  std::lock_guard lock(loopback_.mutex);
  return loopback_.state;
}

std::size_t NetworkServers::websocket_sessions_of_web() const {
  std::lock_guard lock(web_.mutex);
  // Counts the server in the slot only; sessions still ending on a retired one are left out, and a
  // stopped server gives 0.
  return web_.server ? web_.server->websocket_sessions() : 0;
}

std::size_t NetworkServers::websocket_sessions_of_mobile() const {
  std::lock_guard lock(mobile_.mutex);
  return mobile_.server ? mobile_.server->websocket_sessions() : 0;
}

void start_servers_at_setup(NetworkServers& servers) { servers.start_at_setup(); }

}  // namespace tavrix::server
