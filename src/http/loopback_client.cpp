/*
 * Sends one GET or JSON POST at a time to paths under a fixed base address and returns status and
 * body together. Both public calls end in perform, which reuses one outbound client and sets it up
 * afresh for every request.
 */
#include "http/loopback_client.h"

namespace tavrix::http {

LoopbackClient::LoopbackClient(std::string base_url, std::chrono::milliseconds connect_timeout,
                               std::chrono::milliseconds request_timeout, std::string user)
    : base_url_(std::move(base_url)),
      connect_timeout_(connect_timeout),
      request_timeout_(request_timeout),
      user_header_(user.empty() ? std::string() : "X-User-Id: " + user) {}

LoopbackClient::~LoopbackClient() = default;

Result<HttpReply> LoopbackClient::get(const std::string& path) { return perform(path, nullptr); }

Result<HttpReply> LoopbackClient::post_json(const std::string& path, const std::string& body) {
  return perform(path, &body);
}

// A null `body` means GET; an empty string is still a POST.
Result<HttpReply> LoopbackClient::perform(const std::string& path, const std::string* body) {
  if (!client_.valid()) return make_error("HTTP client could not be created");
  HttpReply reply;
  OutboundOptions options;
  options.connect_timeout = connect_timeout_;
  options.total_timeout = request_timeout_;
  options.direct = true;  // the loopback API never goes through a proxy
  // Must come before the header and body calls below, because prepare drops whatever the previous
  // request set.
  client_.prepare(base_url_ + path, options);
  client_.collect_body(reply.body);
  if (!user_header_.empty()) client_.add_header(user_header_);
  if (body != nullptr) {
    client_.add_header("Content-Type: application/json");
    client_.set_post_body(*body);
  }
  auto status = client_.perform();
  if (!status) return make_error(status.error());
  reply.status = *status;
  return reply;
}

}  // namespace tavrix::http
