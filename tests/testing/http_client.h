// A small blocking HTTP/1.1 client over a loopback socket, for tests that must write exactly
// the bytes they mean (a foreign Host, Expect: 100-continue, pipelined requests).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::testing {

struct HttpReply {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-case
  std::string body;
  std::optional<std::string> header(const std::string& name) const;
  nlohmann::json json() const { return nlohmann::json::parse(body); }
};

class RawConnection {
 public:
  // To 127.0.0.1:port from `source` (another loopback address, such as 127.0.0.2, stands for
  // another host); throws when it cannot connect.
  explicit RawConnection(std::uint16_t port, const std::string& source = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void send(const std::string& bytes);
  // Reads until `marker` has arrived (or the peer closes); returns everything read so far and
  // keeps nothing back.
  std::string read_until(const std::string& marker);
  std::string read_all();  // until the peer closes
  std::string read_some();  // what has arrived, waiting for at least one byte; "" once the peer closed

 private:
  int fd_ = -1;
};

// Parses consecutive responses; `head_requests[i]` says the i-th answered a HEAD (no body).
std::vector<HttpReply> parse_replies(const std::string& bytes, const std::vector<bool>& head_requests = {});

struct HttpRequest {
  std::string method = "GET";
  std::string path = "/";
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given
  std::string body;
  bool default_host = true;  // adds "Host: 127.0.0.1:<port>" unless a Host is given
  std::string source = "127.0.0.1";  // the client's address (RawConnection)
};

// One request on its own connection ("Connection: close").
HttpReply http_request(std::uint16_t port, const HttpRequest& request);
HttpReply http_get(std::uint16_t port, const std::string& path);

}  // namespace tavrix::testing
