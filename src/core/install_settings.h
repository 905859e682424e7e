// Installation settings: install.json in the app data folder (mode 0600), every key optional.
// Passwords are installation settings, never built in: where a hash is absent the first start
// generates the password, stores only its hash and writes the clear value once to
// initial-credentials.txt (mode 0600) beside it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace tavrix::core {

inline constexpr const char* kInstallFile = "install.json";
inline constexpr const char* kCredentialsFile = "initial-credentials.txt";

struct InstallSettings {
  std::optional<std::string> initial_admin_password_hash;   // "initial_admin_password_hash"
  std::optional<std::string> default_system_password_hash;  // "default_system_password_hash"
  std::optional<std::string> update_manifest_url;           // "update_manifest_url"
  std::optional<std::string> update_public_key;             // "update_public_key"
  // A certificate file the update store's certificate is checked against instead of the
  // system's authorities (a site's own store behind its own authority).
  std::optional<std::string> update_ca_file;                // "update_ca_file"
  std::optional<std::string> relay_url;                     // "relay_url"
  std::optional<std::string> cloud_catalogue_url;           // "cloud_catalogue_url"
  std::optional<std::string> ai_proxy_url;                  // "ai_proxy_url"
  std::optional<std::string> site_registry_url;             // "site_registry_url"
  std::optional<std::string> tag_alias_url;                 // "tag_alias_url"
  std::optional<std::string> installer_store_url;           // "installer_store_url"
  std::optional<std::string> remote_support_url;            // "remote_support_url"
  std::optional<std::string> about_home_url;                // "about_home_url"
};

std::filesystem::path install_settings_path();  // app_data_dir()/install.json

// Reads install.json; a missing file gives empty settings; a file that is not a JSON object,
// or a key of the wrong type, is an error naming the file.
Result<InstallSettings> load_install_settings();

// load_install_settings(), then generates the missing password hashes (administrator: 16 random
// characters; system password: 4 random digits), saves install.json (0600), appends the clear
// values to initial-credentials.txt (0600) and prints one console line naming that file.
Result<InstallSettings> ensure_install_credentials();

}  // namespace tavrix::core
