// The engines' HTTP client for the application's own loopback API (one outbound client per
// engine run, never through a proxy). Every request is bounded: an API that accepts and never
// answers must not hold an engine (the Modbus supervisor, and through its full batch channel,
// every port loop).
#pragma once
#include <chrono>
#include <string>

#include "core/result.h"
#include "http/outbound_client.h"

namespace tavrix::http {

struct HttpReply {
  long status = 0;
  std::string body;
};

class LoopbackClient {
 public:
  // `user` names the engine in the header "X-User-Id", so the control log says who asked.
  LoopbackClient(std::string base_url, std::chrono::milliseconds connect_timeout,
                 std::chrono::milliseconds request_timeout, std::string user = {});
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  // `path` begins with "/"; the error text is libcurl's description.
  Result<HttpReply> get(const std::string& path);
  Result<HttpReply> post_json(const std::string& path, const std::string& body);

 private:
  Result<HttpReply> perform(const std::string& path, const std::string* body);
  std::string base_url_;
  std::chrono::milliseconds connect_timeout_;
  std::chrono::milliseconds request_timeout_;
  std::string user_header_;
  OutboundClient client_;
};

}  // namespace tavrix::http
