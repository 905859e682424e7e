// The router: routes are registered by the subsystems that own them; the router knows no body.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "http/request.h"

namespace tavrix::http {

using Handler = std::function<Response(Request&)>;
struct RouteMatch;
// Admits or refuses a matched request before its body is read (authentication and
// permissions); it may fill in Request::user and move the request to another lane (a login
// whose address failed lately). nullopt lets the request through.
using RouteGuard = std::function<std::optional<Response>(RouteMatch&, Request&)>;

// Where a route's handler runs, fixed when it is registered. Most handlers may block on SQLite or
// a device and run on the server's worker pool; cheap ones answer from memory (health probes,
// counters) and run on a lane of their own, so they never queue behind blocked handlers.
// Password hashing (Argon2: tens of megabytes and most of a core each) has a small lane too: a
// flood of logins then waits there instead of taking every worker from the reads. Checks that
// are likely to fail (their address failed lately, or has one running) have a lane of their own,
// so a flood of wrong passwords cannot delay a correct login from elsewhere.
enum class Lane : std::uint8_t { kBlocking, kCheap, kHashing, kHashingDoubtful };

// The outcome of matching a method and raw path, before any body is read: either a handler
// with its decoded path parameters, or the framework's refusal (404, 405 with Allow, 400).
struct RouteMatch {
  const Handler* handler = nullptr;
  Lane lane = Lane::kBlocking;
  std::map<std::string, std::string> params;
  Method method = Method::kGet;  // the registered method (GET for a HEAD request)
  std::string pattern;           // the registered pattern, e.g. "/api/users/{username}"
  std::optional<Response> refusal;
  bool matched() const { return handler != nullptr; }
};

class Router {
 public:
  // Pattern segments are literals or "{name}"; literal segments win over parameters.
  void add(Method method, const std::string& pattern, Handler handler, Lane lane = Lane::kBlocking);
  void get(const std::string& pattern, Handler h, Lane lane = Lane::kBlocking) {
    add(Method::kGet, pattern, std::move(h), lane);
  }
  void post(const std::string& pattern, Handler h, Lane lane = Lane::kBlocking) {
    add(Method::kPost, pattern, std::move(h), lane);
  }
  void put(const std::string& pattern, Handler h, Lane lane = Lane::kBlocking) {
    add(Method::kPut, pattern, std::move(h), lane);
  }
  void del(const std::string& pattern, Handler h, Lane lane = Lane::kBlocking) {
    add(Method::kDelete, pattern, std::move(h), lane);
  }

  // Routes the request: 404 (empty body) when no path matches, 405 with Allow when the path
  // matches another method, 400 for a parameter that does not decode; else the handler's reply.
  // A handler that throws gives an error StatusReply.
  Response dispatch(Request& request) const;

  // The two halves of dispatch, so a server can refuse before it reads a body.
  // HEAD finds the GET handler of the path.
  RouteMatch match(Method method, std::string_view raw_path) const;
  // Runs a matched handler with the match's parameters. Handlers reach their dependencies
  // through what they captured when they were registered.
  Response run(const RouteMatch& match, Request& request) const;

  std::size_t route_count() const;  // method entries, for the assembly's own checks
  // Every registered (method, pattern), in registration order.
  std::vector<std::pair<Method, std::string>> route_keys() const;

  // One guard for every route; dispatch() and the servers run it after matching.
  void set_guard(RouteGuard guard) { guard_ = std::move(guard); }
  std::optional<Response> admit(RouteMatch& match, Request& request) const;

 private:
  struct Route;
  std::vector<std::shared_ptr<Route>> routes_;
  RouteGuard guard_;
};

// The plain-text refusal for a path parameter that is not percent-encoded UTF-8.
std::string invalid_path_parameter_text(const std::string& name);

// Percent-decodes a path segment; nullopt for a broken escape or bytes that are not UTF-8.
std::optional<std::string> percent_decode_utf8(std::string_view raw);

using core::is_valid_utf8;

}  // namespace tavrix::http
