#include "http/router.h"

#include <stdexcept>

#include "core/logging.h"
#include "core/text.h"
#include "http/log_target.h"
#include "http/status_codes.h"
#include "http/status_reply.h"

namespace tavrix::http {

namespace {

struct Segment {
  bool parameter = false;
  std::string text;  // literal text, or the parameter's name
};

std::vector<Segment> parse_pattern(const std::string& pattern) {
  if (pattern.empty() || pattern.front() != '/')
    throw std::invalid_argument("route pattern must start with '/': " + pattern);
  std::vector<Segment> segments;
  std::size_t start = 1;
  while (true) {
    const std::size_t end = pattern.find('/', start);
    std::string piece = pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
    Segment s;
    if (piece.size() >= 2 && piece.front() == '{' && piece.back() == '}') {
      s.parameter = true;
      s.text = piece.substr(1, piece.size() - 2);
    } else {
      s.text = std::move(piece);
    }
    segments.push_back(std::move(s));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return segments;
}

std::vector<std::string_view> split_path(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.empty() || path.front() != '/') return parts;
  std::size_t start = 1;
  while (true) {
    const std::size_t end = path.find('/', start);
    parts.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

const Method kAllowOrder[] = {Method::kGet, Method::kHead, Method::kPost, Method::kPut,
                              Method::kDelete, Method::kPatch};

}  // namespace

struct Router::Route {
  std::string pattern;
  std::vector<Segment> segments;
  struct Entry {
    Handler handler;
    Lane lane = Lane::kBlocking;
  };
  std::map<Method, Entry> handlers;

  bool same_shape(const std::vector<Segment>& other) const {
    if (other.size() != segments.size()) return false;
    for (std::size_t i = 0; i < other.size(); ++i) {
      if (other[i].parameter != segments[i].parameter) return false;
      if (!other[i].parameter && other[i].text != segments[i].text) return false;
    }
    return true;
  }

  bool matches(const std::vector<std::string_view>& parts) const {
    if (parts.size() != segments.size()) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (segments[i].parameter ? parts[i].empty() : parts[i] != segments[i].text) return false;
    }
    return true;
  }

  // True when this route is the better match: the first place where the two differ has a
  // literal here and a parameter there.
  bool beats(const Route& other) const {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      if (segments[i].parameter != other.segments[i].parameter) return !segments[i].parameter;
    }
    return false;
  }
};

void Router::add(Method method, const std::string& pattern, Handler handler, Lane lane) {
  auto segments = parse_pattern(pattern);
  for (auto& route : routes_) {
    if (!route->same_shape(segments)) continue;
    if (!route->handlers.emplace(method, Route::Entry{std::move(handler), lane}).second)
      throw std::logic_error("route registered twice: " + std::string(method_name(method)) + " " + pattern);
    return;
  }
  auto route = std::make_shared<Route>();
  route->pattern = pattern;
  route->segments = std::move(segments);
  route->handlers.emplace(method, Route::Entry{std::move(handler), lane});
  routes_.push_back(std::move(route));
}

std::size_t Router::route_count() const {
  std::size_t n = 0;
  for (const auto& route : routes_) n += route->handlers.size();
  return n;
}

std::vector<std::pair<Method, std::string>> Router::route_keys() const {
  std::vector<std::pair<Method, std::string>> keys;
  for (const auto& route : routes_) {
    for (const auto& [method, handler] : route->handlers) keys.emplace_back(method, route->pattern);
  }
  return keys;
}

std::optional<Response> Router::admit(RouteMatch& match, Request& request) const {
  if (!guard_ || !match.matched()) return std::nullopt;
  return guard_(match, request);
}

RouteMatch Router::match(Method method, std::string_view raw_path) const {
  RouteMatch result;
  const auto parts = split_path(raw_path);
  const Route* best = nullptr;
  for (const auto& route : routes_) {
    if (route->matches(parts) && (best == nullptr || route->beats(*best))) best = route.get();
  }
  if (best == nullptr) {
    result.refusal = Response::empty(kStatusNotFound);
    return result;
  }

  auto found = best->handlers.find(method);
  if (found == best->handlers.end() && method == Method::kHead) found = best->handlers.find(Method::kGet);
  if (found == best->handlers.end()) {
    std::string allow;
    for (Method m : kAllowOrder) {
      const bool has = best->handlers.count(m) > 0 || (m == Method::kHead && best->handlers.count(Method::kGet) > 0);
      if (!has) continue;
      if (!allow.empty()) allow += ",";
      allow += method_name(m);
    }
    Response refusal = Response::empty(kStatusMethodNotAllowed);
    refusal.headers.emplace_back("Allow", allow);
    result.refusal = std::move(refusal);
    return result;
  }

  // Parameters decode only after the route is chosen, so "a%2Fb" stays one segment.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Segment& segment = best->segments[i];
    if (!segment.parameter) continue;
    auto decoded = percent_decode_utf8(parts[i]);
    if (!decoded) {
      result.refusal = Response::text(kStatusBadRequest, invalid_path_parameter_text(segment.text));
      result.params.clear();
      return result;
    }
    result.params[segment.text] = std::move(*decoded);
  }
  result.handler = &found->second.handler;
  result.lane = found->second.lane;
  result.method = found->first;
  result.pattern = best->pattern;
  return result;
}

Response Router::run(const RouteMatch& match, Request& request) const {
  if (!match.matched()) return match.refusal.value_or(Response::empty(kStatusNotFound));
  request.params = match.params;
  try {
    return (*match.handler)(request);
  } catch (const std::exception& e) {
    core::logger(kHttpLogTarget)->error("{} {} failed: {}", method_name(request.method), request.path, e.what());
    return status_error(e.what());
  } catch (...) {
    core::logger(kHttpLogTarget)->error("{} {} failed with an unknown exception", method_name(request.method),
                                        request.path);
    return status_error("internal error");
  }
}

Response Router::dispatch(Request& request) const {
  RouteMatch m = match(request.method, request.path);
  if (!m.matched()) return *m.refusal;
  if (auto refused = admit(m, request)) return std::move(*refused);
  return run(m, request);
}

std::string invalid_path_parameter_text(const std::string& name) {
  return "Invalid URL: path parameter `" + name + "` is not valid percent-encoded UTF-8";
}

std::optional<std::string> percent_decode_utf8(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      out.push_back(raw[i]);
      continue;
    }
    if (i + 2 >= raw.size()) return std::nullopt;
    const int hi = core::hex_digit_value(raw[i + 1]);
    const int lo = core::hex_digit_value(raw[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  if (!is_valid_utf8(out)) return std::nullopt;
  return out;
}

}  // namespace tavrix::http
