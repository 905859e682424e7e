// The update manifest: a small JSON document naming the latest version and, per platform, the
// package's address and its detached minisign signature.
//
//   {"version": "1.3.0",
//    "platforms": {"linux-x86_64": {"url": "https://.../tavrix-1.3.0.zip", "signature": "<.minisig, Base64>"}}}
//
// The signature's trusted comment names the version it signs ("version:1.3.0"), so a package of an
// older release cannot be replayed under a newer manifest entry.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace tavrix::shell {

inline constexpr const char* kUpdatePlatform = "linux-x86_64";
inline constexpr const char* kSignedVersionKey = "version:";

struct UpdateManifest {
  std::string version;
  std::string url;
  std::string signature;
};

// The entry of `platform`; errors name what is missing.
Result<UpdateManifest> parse_update_manifest(std::string_view text, std::string_view platform = kUpdatePlatform);

// Dotted decimal versions ("1.2.235"); nullopt when `text` is not one.
std::optional<std::vector<unsigned long>> parse_version(std::string_view text);
// Whether `candidate` is a newer version than `current`; an unreadable one is never newer.
bool is_newer_version(std::string_view candidate, std::string_view current);

// The version named by "version:<v>" in a trusted comment.
std::optional<std::string> signed_version(std::string_view trusted_comment);

}  // namespace tavrix::shell
