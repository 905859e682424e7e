/*
 * Loads the JSON settings into InstallSettings and fills in missing password hashes. read_object
 * returns the whole document, settings_from copies the known keys out of it, and
 * ensure_install_credentials changes both side by side so that the saved file and the returned
 * settings agree. It writes to disk only when a hash is absent.
 */
#include "core/install_settings.h"

#include <system_error>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "core/password_hash.h"
#include "core/places.h"
#include "core/time_text.h"

namespace tavrix::core {
namespace {

using Field = std::optional<std::string> InstallSettings::*;

// Ties a JSON key to the member it fills through a pointer to member, so one loop can serve all
// settings.
struct Key {
  const char* name;
  Field field;
};

// A new setting needs a row here as well as its member; without the row its key is ignored on
// load, though a rewrite still keeps it.
constexpr Key kKeys[] = {
    {"initial_admin_password_hash", &InstallSettings::initial_admin_password_hash},
    {"default_system_password_hash", &InstallSettings::default_system_password_hash},
    {"update_manifest_url", &InstallSettings::update_manifest_url},
    {"update_public_key", &InstallSettings::update_public_key},
    {"update_ca_file", &InstallSettings::update_ca_file},
    {"relay_url", &InstallSettings::relay_url},
    {"cloud_catalogue_url", &InstallSettings::cloud_catalogue_url},
    {"ai_proxy_url", &InstallSettings::ai_proxy_url},
    {"site_registry_url", &InstallSettings::site_registry_url},
    {"tag_alias_url", &InstallSettings::tag_alias_url},
    {"installer_store_url", &InstallSettings::installer_store_url},
    {"remote_support_url", &InstallSettings::remote_support_url},
    {"about_home_url", &InstallSettings::about_home_url},
};

// The file as an object, kept whole so keys this version does not know survive a rewrite.
Result<nlohmann::json> read_object(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return nlohmann::json::object();
  const auto text = read_file_text(path);
  if (!text) return make_error("Cannot read installation settings " + path.string());
  auto doc = json::parse_limited(*text);
  if (!doc || !doc->is_object()) {
    return make_error("Installation settings " + path.string() + " is not a JSON object");
  }
  return std::move(doc.value());
}

Result<InstallSettings> settings_from(const nlohmann::json& doc, const fs::path& path) {
  InstallSettings settings;
  for (const Key& key : kKeys) {
    auto it = doc.find(key.name);
    // A null counts as absent: "relay_url": null leaves the member empty, while "relay_url": 5 is
    // an error. An empty string is a value and stays set.
    if (it == doc.end() || it->is_null()) continue;
    if (!it->is_string()) {
      return make_error("Installation settings " + path.string() + ": \"" + key.name + "\" must be a string");
    }
    settings.*key.field = it->get<std::string>();
  }
  return settings;
}

}  // namespace

fs::path install_settings_path() { return app_data_dir() / kInstallFile; }

Result<InstallSettings> load_install_settings() {
  const fs::path path = install_settings_path();
  auto doc = read_object(path);
  if (!doc) return Error{doc.error()};
  return settings_from(*doc, path);
}

Result<InstallSettings> ensure_install_credentials() {
  const fs::path path = install_settings_path();
  auto doc = read_object(path);
  if (!doc) return Error{doc.error()};
  auto settings = settings_from(*doc, path);
  if (!settings) return settings;
  // With both hashes present nothing is generated or written, so later starts leave the passwords
  // alone.
  if (settings->initial_admin_password_hash && settings->default_system_password_hash) return settings;

  // The credentials file is appended to, so this date line sets the new passwords apart from
  // earlier blocks.
  std::string lines = "# " + local_time_text() + "\n";
  if (!settings->initial_admin_password_hash) {
    const std::string password = random_password(16);
    settings->initial_admin_password_hash = hash_password(password);
    (*doc)["initial_admin_password_hash"] = *settings->initial_admin_password_hash;
    lines += "initial administrator password (user \"admin\"): " + password + "\n";
  }
  // Each hash is checked by itself: if only this one is missing, the administrator's hash stays
  // and `lines` holds just the system password.
  if (!settings->default_system_password_hash) {
    const std::string password = random_digits(4);
    settings->default_system_password_hash = hash_password(password);
    (*doc)["default_system_password_hash"] = *settings->default_system_password_hash;
    lines += "default system password: " + password + "\n";
  }

  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return make_error("Cannot create " + path.parent_path().string() + ": " + ec.message());
  // The clear values go out first: if the hashes were saved and this write then failed, nobody
  // could ever learn the passwords. A failure here leaves install.json untouched for a retry.
  const fs::path credentials = path.parent_path() / kCredentialsFile;
  // If this succeeds but saving install.json then fails, the next attempt generates new passwords
  // and appends another block, so the latest block is the one that counts.
  if (auto st = append_file_synced(credentials, lines, kPrivateFileMode); !st) return Error{st.error()};
  if (auto st = write_file_atomically(path, doc->dump(2) + "\n", kPrivateFileMode); !st) return Error{st.error()};
  // Names only the file; the clear passwords do not reach the console.
  console_line("[Startup] Initial credentials written to " + credentials.string());
  return settings;
}

}  // namespace tavrix::core
