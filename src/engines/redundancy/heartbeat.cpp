#include "engines/redundancy/heartbeat.h"

#include "core/logging.h"
#include "engines/log_target.h"
#include "http/outbound_client.h"

namespace tavrix::engines::redundancy {

std::string heartbeat_url(std::string_view peer_url) {
  while (!peer_url.empty() && peer_url.back() == '/') peer_url.remove_suffix(1);
  return std::string(peer_url) + kHeartbeatPath;
}

bool peer_alive(const std::string& url, std::chrono::milliseconds timeout) {
  http::OutboundClient client;
  if (!client.valid()) return false;
  http::OutboundOptions options;
  options.connect_timeout = timeout;
  options.total_timeout = timeout;
  options.direct = true;  // the pair talks directly on the plant network
  client.prepare(url, options);
  client.discard_body();
  const auto status = client.perform();
  if (!status) core::logger(kEnginesLogTarget)->debug("heartbeat {}: {}", url, status.error());
  return status && *status >= 200 && *status <= 299;
}

}  // namespace tavrix::engines::redundancy
