// A scripted REST/SSE source (tests/peers/rest_source.js under node) on an ephemeral loopback
// port, with the requests it received.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devices/modbus/peers.h"

namespace tavrix::testing {

class RestSourcePeer {
 public:
  explicit RestSourcePeer(const nlohmann::json& scenario);
  // HTTPS with the given certificate and key files.
  RestSourcePeer(const nlohmann::json& scenario, const std::string& cert_pem, const std::string& key_pem);
  std::uint16_t port() const { return port_; }
  std::string base_url() const { return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_); }
  // Every request received so far: {method, url, headers (names lower-case)}.
  std::vector<nlohmann::json> requests() const;
  // Waits until `count` streams of `path` are held open.
  bool wait_held(const std::string& path, std::size_t count = 1);
  // Writes `bytes` to every held stream of `path`; the number of streams written.
  int push(const std::string& path, const std::string& bytes);

 private:
  void wait_port();
  ChildProcess process_;
  std::uint16_t port_ = 0;
  bool tls_ = false;
};

}  // namespace tavrix::testing
