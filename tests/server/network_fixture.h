// The three servers on kernel ports in a temporary HOME, serving the server routes (and the
// health routes, as something to ask for) from one router.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/tag_cache.h"
#include "http/router.h"
#include "server/health_routes.h"
#include "server/network_servers.h"
#include "server/server_routes.h"
#include "server/tag_feed.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace tavrix::server::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

class NetworkServersTest : public ::testing::Test {
 protected:
  static NetworkServerOptions test_options() {
    NetworkServerOptions o;
    o.web_address = "127.0.0.1";
    o.mobile_address = "127.0.0.1";
    o.mobile_port = 0;
    o.loopback_port = 0;
    o.loopback_bind_retry = std::chrono::milliseconds(0);
    o.stop_grace = std::chrono::milliseconds(3000);
    return o;
  }

  // Builds the servers with `options` (front_end_folder defaults to an empty temporary folder)
  // and starts them as the application's set-up does.
  void start(NetworkServerOptions options = test_options(), TagFeedOptions feed_options = {}) {
    if (!options.front_end_folder) options.front_end_folder = dist_.path();
    servers_ = std::make_unique<NetworkServers>(web_settings_, mobile_settings_, options);
    feed_ = std::make_shared<TagFeed>(tag_cache_, feed_options);
    http::Router router;
    register_health_routes(router);
    register_server_routes(router, servers_.get(), feed_);
    servers_->set_router(std::make_shared<const http::Router>(std::move(router)));
    start_servers_at_setup(*servers_);
    ASSERT_TRUE(servers_->loopback_state().listening);
  }

  std::uint16_t loopback_port() const { return servers_->loopback_state().port; }

  tavrix::testing::HttpReply post(std::uint16_t port, const std::string& path, const std::string& json_body = "",
                                  std::vector<std::pair<std::string, std::string>> headers = {}) {
    tavrix::testing::HttpRequest r;
    r.method = "POST";
    r.path = path;
    r.headers = std::move(headers);
    if (!json_body.empty()) {
      r.headers.emplace_back("Content-Type", "application/json");
      r.body = json_body;
    }
    return tavrix::testing::http_request(port, r);
  }

  tavrix::testing::HttpReply get(std::uint16_t port, const std::string& path,
                                 std::vector<std::pair<std::string, std::string>> headers = {}) {
    tavrix::testing::HttpRequest r;
    r.path = path;
    r.headers = std::move(headers);
    return tavrix::testing::http_request(port, r);
  }

  // Starts the web server through the loopback API on a kernel port; returns the bound port.
  std::uint16_t start_web(const std::string& body = R"({"port":0})") {
    const auto reply = post(loopback_port(), kWebStartPath, body);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json()["status"], "success") << reply.body;
    return servers_->web_state().port;
  }

  std::uint16_t start_mobile() {
    const auto reply = post(loopback_port(), kMobileStartPath);
    EXPECT_EQ(reply.json()["status"], "success") << reply.body;
    return servers_->mobile_state().port;
  }

  tavrix::testing::TempHome home_;
  tavrix::testing::TempDir dist_;
  core::TagCache tag_cache_;
  WebServerSettings web_settings_;
  MobileServerSettings mobile_settings_;
  std::shared_ptr<TagFeed> feed_;
  std::unique_ptr<NetworkServers> servers_;
};

}  // namespace tavrix::server::testing
