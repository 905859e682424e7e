/*
 * Answers one GET route with the configured outside addresses, calling the settings source anew
 * for each request so that a changed configuration shows without a restart. A source that fails
 * becomes an error reply carrying its text.
 */
#include "server/service_addresses.h"

#include <nlohmann/json.hpp>

#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::server {

void register_service_address_routes(http::Router& router, InstallSettingsSource source) {
  router.get(
      "/api/service-addresses",
      [source = std::move(source)](http::Request&) {
        auto settings = source();
        if (!settings) return http::status_error(settings.error());
        nlohmann::json addresses = nlohmann::json::object();
        const auto put = [&](const char* key, const std::optional<std::string>& value) {
          // An empty string is treated like an absent one: a relay_url of "" leaves relayUrl out
          // of the reply.
          if (value && !value->empty()) addresses[key] = *value;
        };
        put("cloudCatalogueUrl", settings->cloud_catalogue_url);
        put("installerStoreUrl", settings->installer_store_url);
        put("updateManifestUrl", settings->update_manifest_url);
        put("aboutHomeUrl", settings->about_home_url);
        put("siteRegistryUrl", settings->site_registry_url);
        put("relayUrl", settings->relay_url);
        put("aiProxyUrl", settings->ai_proxy_url);
        return http::status_success(addresses);
      },
      http::Lane::kCheap);
}

}  // namespace tavrix::server
