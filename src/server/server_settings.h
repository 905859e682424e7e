// Settings of the web and mobile servers, kept across starts in small text files of the product's
// data folder: web_auto_start.txt ("true:8080:false"), mobile_auto_start.txt ("true"/"false") and
// mobile_token.txt (the mobile API token, sealed). Each record loads its files on first use and
// lives behind its own lock; readers copy what they need.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tavrix::server {

inline constexpr const char* kWebAutoStartFile = "web_auto_start.txt";
inline constexpr const char* kMobileAutoStartFile = "mobile_auto_start.txt";
inline constexpr const char* kMobileTokenFile = "mobile_token.txt";
inline constexpr std::uint16_t kDefaultWebPort = 80;
// Two lower-case letters and "_", then 32 random bytes in unpadded URL-safe base64: 46 characters.
inline constexpr const char* kMobileTokenPrefix = "tv_";
inline constexpr std::size_t kMobileTokenLength = 46;

// Documents/Tavrix/data/<name>; the working folder when Documents is unknown; the bare name when
// the working folder is unknown too.
std::filesystem::path settings_file_path(const char* name);
std::filesystem::path web_auto_start_path();
std::filesystem::path mobile_auto_start_path();
std::filesystem::path mobile_token_path();

struct WebServerValues {
  std::uint16_t port = kDefaultWebPort;
  bool auto_start = false;
  bool allow_control = false;
  bool operator==(const WebServerValues&) const = default;
};

// The content of web_auto_start.txt read as the file format says; never fails.
WebServerValues parse_web_auto_start(std::string_view content);
std::string format_web_auto_start(const WebServerValues& values);

WebServerValues load_web_auto_start();
Status save_web_auto_start(const WebServerValues& values);
bool load_mobile_auto_start();
Status save_mobile_auto_start(bool on);

std::string generate_mobile_token();
// Whether text has the token's form (a plain token as earlier installations stored it).
bool is_mobile_token_form(std::string_view text);
// The stored token, or a new one, generated and stored sealed. A plain token of the earlier
// form is accepted and stored sealed again; a file that does not open counts as absent.
std::string load_mobile_token();
Status save_mobile_token(const std::string& token);

// Writes a settings file whole: temporary file, fsync, rename, mode 0600.
Status write_settings_file(const std::filesystem::path& path, std::string_view content);

// The web server's settings; the control path reads allow_control for every web request.
class WebServerSettings {
 public:
  WebServerValues get();
  bool allow_control() { return get().allow_control; }
  // Applies `change` under the lock and saves the file; the values in memory change even when the
  // file cannot be written (that failure is logged and returned).
  Status update(const std::function<void(WebServerValues&)>& change, WebServerValues* result = nullptr);

 private:
  void load_locked();
  std::mutex mutex_;
  std::optional<WebServerValues> values_;
};

struct MobileServerValues {
  std::string token;
  bool auto_start = false;
};

class MobileServerSettings {
 public:
  MobileServerValues get();
  std::string token() { return get().token; }
  Status set_auto_start(bool on);
  // A new token takes effect for the next request checked; the returned token is the new one.
  std::string regenerate_token();
  // Constant-time comparison with the current token over its whole length.
  bool token_matches(std::string_view candidate);

 private:
  void load_locked();
  std::mutex mutex_;
  std::optional<MobileServerValues> values_;
};

}  // namespace tavrix::server
