// The outside services' addresses the front end needs (cloud project catalogue, installer store,
// update manifest, the About window's home page, site registry, push relay, AI proxy), read from
// install.json at every call. Addresses only: no key, hash or token of
// the installation ever leaves through this route.
#pragma once
#include <functional>

#include "core/install_settings.h"
#include "core/result.h"

namespace tavrix::http { class Router; }

namespace tavrix::server {

using InstallSettingsSource = std::function<Result<core::InstallSettings>()>;

// GET /api/service-addresses: {"status": "success", "cloudCatalogueUrl"?, "installerStoreUrl"?,
// "updateManifestUrl"?, "aboutHomeUrl"?, "siteRegistryUrl"?, "relayUrl"?, "aiProxyUrl"?}; an address that is not
// configured is left out.
void register_service_address_routes(http::Router& router, InstallSettingsSource source = core::load_install_settings);

}  // namespace tavrix::server
