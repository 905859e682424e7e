// The small request and reply types that handlers see. No Beast header reaches a handler.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::http {

struct WebSocketUpgrade;

// Fixed by the server that received the request; a client cannot set it.
enum class ServerType : std::uint8_t { kLoopback = 0, kWeb = 1, kMobile = 2 };

enum class Method { kGet, kHead, kPost, kPut, kDelete, kPatch, kOptions, kOther };

struct Request {
  Method method = Method::kGet;
  std::string path;       // raw path, not decoded
  std::string raw_query;  // text after '?', not decoded; empty when none
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-case, in arrival order
  std::string body;
  std::map<std::string, std::string> params;  // path parameters, percent-decoded (UTF-8 checked)
  ServerType server_type = ServerType::kLoopback;
  std::string peer_address;
  // Who sent the request, set by the router's guard before the handler runs: the session's
  // user on the web server, the "X-User-Id" header on the loopback API, empty otherwise.
  std::string user;
  // Set by the guard when what admitted the request can end (a login session): whether it still
  // holds. A WebSocket session asks before every message and closes once it does not.
  std::function<bool()> still_admitted{};
  // Set by the router's guard when the web server's session belongs to an administrator.
  bool admin_session = false;
  // What the guard counted for this request (a login in progress from its address); the server
  // drops it as soon as the handler has answered.
  std::shared_ptr<void> admission{};

  // First header of that name (case-insensitive), nullopt when absent.
  std::optional<std::string_view> header(std::string_view name) const;
  const std::string& param(const std::string& name) const { return params.at(name); }
};

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // extra headers
  // A file streamed from disk in place of `body` (the web server's front-end files).
  std::string file_path{};
  // Set by a WebSocket route that accepted the handshake: the server switches protocols.
  std::shared_ptr<WebSocketUpgrade> upgrade{};

  static Response json(const nlohmann::json& value, int status = 200);  // compact, keys sorted
  static Response text(int status, std::string body);                   // text/plain; charset=utf-8
  static Response empty(int status);
};

// Method names as they appear on the wire ("GET", "DELETE"); anything unknown is kOther.
Method method_from_string(std::string_view name);
std::string_view method_name(Method method);

}  // namespace tavrix::http
