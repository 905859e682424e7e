/*
 * Reads the update manifest and compares dotted versions. Parsing picks one platform's entry and
 * checks field types only; whether the version is well formed is left to parse_version. The
 * version helpers serve both the manifest's claim and the version named in a signed comment.
 */
#include "shell/update/update_manifest.h"

#include <charconv>

#include "core/json/reader.h"

namespace tavrix::shell {

Result<UpdateManifest> parse_update_manifest(std::string_view text, std::string_view platform) {
  auto parsed = core::json::parse_limited(text);
  if (!parsed) return make_error("The update manifest is not JSON: " + parsed.error());
  const auto& doc = *parsed;
  if (!doc.is_object() || !doc.contains("version") || !doc["version"].is_string())
    return make_error("The update manifest names no version");
  UpdateManifest manifest;
  manifest.version = doc["version"].get<std::string>();
  const std::string key(platform);
  // Presence and type are tested step by step before each lookup, because indexing a constant JSON
  // object with a missing key is not allowed.
  if (!doc.contains("platforms") || !doc["platforms"].is_object() || !doc["platforms"].contains(key) ||
      !doc["platforms"][key].is_object())
    return make_error("The update manifest has no package for " + key);
  const auto& entry = doc["platforms"][key];
  if (!entry.contains("url") || !entry["url"].is_string() || !entry.contains("signature") ||
      !entry["signature"].is_string())
    return make_error("The update manifest entry for " + key + " lacks its url or signature");
  manifest.url = entry["url"].get<std::string>();
  manifest.signature = entry["signature"].get<std::string>();
  return manifest;
}

std::optional<std::vector<unsigned long>> parse_version(std::string_view text) {
  std::vector<unsigned long> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('.', start);
    const auto part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    unsigned long value = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be digits, so "1..2", "1.", "v1" and "-1" are refused, as is a number
    // too big for unsigned long. An accepted text holds only digits and single dots.
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    parts.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool is_newer_version(std::string_view candidate, std::string_view current) {
  auto a = parse_version(candidate);
  auto b = parse_version(current);
  if (!a || !b) return false;
  // Missing parts count as zero, so "1.3" equals "1.3.0". The numeric comparison from the left
  // puts "1.10" above "1.9".
  const std::size_t n = std::max(a->size(), b->size());
  a->resize(n, 0);
  b->resize(n, 0);
  return *a > *b;
}

std::optional<std::string> signed_version(std::string_view trusted_comment) {
  const std::string_view key = kSignedVersionKey;
  std::size_t start = 0;
  while (start < trusted_comment.size()) {
    auto end = trusted_comment.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = trusted_comment.size();
    const auto word = trusted_comment.substr(start, end - start);
    // From "file:a.zip version:1.3.0" this returns "1.3.0". A bare "version:" is passed over, the
    // first match wins, and the value is not checked for being a version.
    if (word.starts_with(key) && word.size() > key.size()) return std::string(word.substr(key.size()));
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace tavrix::shell
