/*
 * Checks the route that tells the front end which service addresses are configured. Settings, or
 * the error from reading them, go in through a provider callback, and the whole JSON reply is
 * compared, so an extra field fails the test just as a missing one does.
 */
#include "server/service_addresses.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/server_fixture.h"

namespace tavrix::server {
namespace {

using nlohmann::json;
using tavrix::testing::http_get;

class ServiceAddresses : public testing::ServedDatabaseTest {
 protected:
  // Taking a Result lets one helper serve both good settings and a read error. The callback holds
  // its own copy because it is called after this function has returned.
  std::uint16_t serve_with(Result<core::InstallSettings> settings) {
    http::Router router;
    register_service_address_routes(router, [settings] { return settings; });
    return serve(std::move(router));
  }
};

TEST_F(ServiceAddresses, NameTheConfiguredAddressesAndNoSecret) {
  core::InstallSettings settings;
  settings.cloud_catalogue_url = "http://127.0.0.1:7001";
  settings.installer_store_url = "http://127.0.0.1:7002/store";
  settings.about_home_url = "http://127.0.0.1:7003/";
  // The key and the password hash are filled in so that the exact comparison below fails if either
  // is sent. The empty relay address must be left out too.
  settings.update_public_key = "a-key";
  settings.initial_admin_password_hash = "$argon2id$x";
  settings.relay_url = "";
  settings.site_registry_url = "http://127.0.0.1:7003";
  settings.ai_proxy_url = "http://127.0.0.1:7004/ai";
  EXPECT_EQ(json::parse(http_get(serve_with(settings), "/api/service-addresses").body),
            (json{{"status", "success"},
                  {"cloudCatalogueUrl", "http://127.0.0.1:7001"},
                  {"installerStoreUrl", "http://127.0.0.1:7002/store"},
                  {"aboutHomeUrl", "http://127.0.0.1:7003/"},
                  {"siteRegistryUrl", "http://127.0.0.1:7003"},
                  {"aiProxyUrl", "http://127.0.0.1:7004/ai"}}));
  EXPECT_EQ(json::parse(http_get(serve_with(core::InstallSettings{}), "/api/service-addresses").body),
            (json{{"status", "success"}}));
  // A read error reaches the client as the message, word for word, with no address fields.
  EXPECT_EQ(json::parse(http_get(serve_with(make_error("install.json: not an object")), "/api/service-addresses").body),
            (json{{"status", "error"}, {"message", "install.json: not an object"}}));
}

}  // namespace
}  // namespace tavrix::server
