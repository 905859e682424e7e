// The self-update: the manifest over HTTPS, the package downloaded to the update folder,
// verified against the configured minisign key (the version bound by the signed trusted
// comment and newer than the running one), then installed into a user-writable prefix:
//
//   <prefix>/versions/<version>/   the unpacked package (the application folder)
//   <prefix>/current               a link to the version in use, replaced by one atomic rename
//
// Nothing is installed from a package whose signature or version does not check out.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/result.h"
#include "shell/update/update_manifest.h"

namespace tavrix::shell {

inline constexpr const char* kNoUpdateText = "No update available";
inline constexpr const char* kDownloadStatusText = "Download request failed with status: ";
inline constexpr const char* kNoManifestUrlText = "No update manifest address is configured";
inline constexpr const char* kNoPublicKeyText = "No update public key is configured";
inline constexpr const char* kNotHttpsText = "Update addresses must use HTTPS: ";
inline constexpr const char* kUnsignedVersionText = "The update signature does not name the version it signs";
inline constexpr const char* kCurrentLink = "current";
inline constexpr const char* kVersionsFolder = "versions";
// A package is the application folder: the program at its top, with what it finds beside it
// (vec0.so, resources/, dist_ui/), since an installed version looks for its files there.
inline constexpr const char* kApplicationProgram = "tavrix";
inline constexpr const char* kNoProgramInPackageText = "The update package holds no program named tavrix";

// Where updates are installed: $XDG_STATE_HOME/com.tavrix.scada/app.
std::filesystem::path default_install_prefix();

struct UpdaterOptions {
  std::string manifest_url;  // from install.json
  std::string public_key;    // from install.json: Base64 of the minisign key file
  std::string current_version;
  std::string platform = kUpdatePlatform;
  std::filesystem::path download_dir;    // the update folder, removed at start-up
  std::filesystem::path install_prefix;  // user-writable
  std::optional<std::filesystem::path> ca_file;  // trust only this certificate file (tests)
  std::chrono::milliseconds connect_timeout{10000};
  std::chrono::milliseconds manifest_timeout{30000};
  // A download that moves fewer than 1 byte per second for this long is given up.
  std::chrono::seconds stall_timeout{60};
  std::uint64_t max_package_bytes = 1ull << 30;
};

// Per chunk: its length and the total the server announced (nullopt without one).
using ChunkCallback = std::function<void(std::uint64_t length, std::optional<std::uint64_t> total)>;

class Updater {
 public:
  // Fails when the settings are missing or the key is not a minisign key.
  static Result<Updater> create(UpdaterOptions options);

  // The manifest's entry when it names a newer version, nullopt when not.
  Result<std::optional<UpdateManifest>> check() const;
  // Downloads the package to the update folder and verifies it; the verified file's path.
  Result<std::filesystem::path> download(const UpdateManifest& update, const ChunkCallback& on_chunk) const;
  // Unpacks a verified package into the prefix and switches "current" to it.
  Status install(const std::filesystem::path& package, const std::string& version) const;

  const UpdaterOptions& options() const { return options_; }

 private:
  explicit Updater(UpdaterOptions options) : options_(std::move(options)) {}
  UpdaterOptions options_;
};

}  // namespace tavrix::shell
