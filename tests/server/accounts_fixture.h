// A project database in a temporary HOME with known installation passwords, and a router served
// by the three real servers on kernel ports.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/db_path.h"
#include "core/password_hash.h"
#include "core/places.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "server/accounts/accounts.h"
#include "server/health_routes.h"
#include "server/network_servers.h"
#include "server/server_routes.h"
#include "server/tag_feed.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace tavrix::server::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

inline constexpr const char* kAdminPassword = "initial-admin-pw";
inline constexpr const char* kDefaultSystemPassword = "4821";

class AccountsTest : public ::testing::Test {
 protected:
  AccountsTest() {
    std::filesystem::create_directories(core::app_data_dir());
    std::ofstream(core::app_data_dir() / "install.json")
        << nlohmann::json{{"initial_admin_password_hash", core::hash_password(kAdminPassword)},
                          {"default_system_password_hash", core::hash_password(kDefaultSystemPassword)}}
               .dump();
    core::db_path_set((home_.root() / "data" / "project" / "scada.db").string());
    auto opened = database::init_database();
    if (!opened) throw std::runtime_error(opened.error());
    db_ = *opened;
    pool_.swap(db_);
  }

  // The server's own routes behind the session guard: what the account tests cover. The
  // application's whole router is the permission tests' (tests/app).
  virtual http::Router build_router() {
    http::Router router;
    register_health_routes(router);
    accounts_ = accounts::register_account_routes(router, pool_, accounts_options_);
    register_server_routes(router, servers_.get(), feed_);
    return router;
  }

  // The three servers with build_router(); web and mobile started on kernel ports.
  void start_servers() {
    NetworkServerOptions o;
    o.web_address = "127.0.0.1";
    o.mobile_address = "127.0.0.1";
    o.mobile_port = 0;
    o.loopback_port = 0;
    o.loopback_bind_retry = std::chrono::milliseconds(0);
    o.front_end_folder = dist_.path();
    servers_ = std::make_unique<NetworkServers>(web_settings_, mobile_settings_, o);
    feed_ = std::make_shared<TagFeed>(tag_cache_, feed_options_);
    servers_->set_router(std::make_shared<const http::Router>(build_router()));
    servers_->start_at_setup();
    loopback_ = servers_->loopback_state().port;
    web_ = servers_->start_web_server(0, false).state.port;
    mobile_ = servers_->start_mobile_server().port;
    ASSERT_NE(loopback_, 0);
    ASSERT_NE(web_, 0);
    ASSERT_NE(mobile_, 0);
  }

  using Headers = std::vector<std::pair<std::string, std::string>>;

  static tavrix::testing::HttpReply call(std::uint16_t port, const std::string& method, const std::string& path,
                                         const std::string& json_body = "", Headers headers = {}) {
    tavrix::testing::HttpRequest r;
    r.method = method;
    r.path = path;
    r.headers = std::move(headers);
    if (!json_body.empty()) {
      r.headers.emplace_back("Content-Type", "application/json");
      r.body = json_body;
    }
    return tavrix::testing::http_request(port, r);
  }

  static Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  // Logs in on `port` and answers the session token ("" on failure).
  std::string login(std::uint16_t port, const std::string& user, const std::string& password) {
    const auto reply = call(port, "POST", "/api/login",
                            nlohmann::json{{"userId", user}, {"password", password}}.dump());
    if (reply.status != 200) return "";
    return reply.json().value("token", "");
  }

  void add_user(const std::string& name, const std::string& password, const nlohmann::json& permissions) {
    ASSERT_TRUE(db_.execute("INSERT INTO users (username, password_hash, role) VALUES (?, ?, ?)",
                            {name, core::hash_password(password), permissions.dump()})
                    .ok());
  }

  // Read by start_servers().
  accounts::AccountsOptions accounts_options_;
  std::shared_ptr<accounts::Accounts> accounts_;  // set by build_router()
  TagFeedOptions feed_options_;

  tavrix::testing::TempHome home_;
  tavrix::testing::TempDir dist_;
  database::Pool db_;
  database::SwappableDbPool pool_;
  core::TagCache tag_cache_;
  WebServerSettings web_settings_;
  MobileServerSettings mobile_settings_;
  std::shared_ptr<TagFeed> feed_;
  std::unique_ptr<NetworkServers> servers_;
  std::uint16_t loopback_ = 0, web_ = 0, mobile_ = 0;
};

}  // namespace tavrix::server::testing
