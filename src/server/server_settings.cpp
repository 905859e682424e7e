/*
 * Loads, caches and saves the server settings, and creates and checks the mobile token. Both
 * settings classes work alike: each public operation that touches the cache takes the lock, calls
 * load_locked to fill it from disk once, then works on the copy in memory. Later edits to the
 * files by hand are therefore not seen until the next start. Changes go to memory first and to
 * disk second, and a failed write is logged while the new value stays in force for this run.
 */
#include "server/server_settings.h"

#include <sodium.h>

#include <array>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "core/text.h"
#include "database/token_protect.h"
#include "server/log_target.h"

namespace tavrix::server {

namespace {

// Keeps empty parts: "true::false" gives three parts with an empty middle one, and empty text
// gives one empty part. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> split_colons(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(':', start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// Lets callers carry on with the value in memory when the disk refuses it; a success logs nothing.
void log_write_failure(const Status& status) {
  if (!status) core::logger(kServerLogTarget)->warn("{}", status.error());
}

}  // namespace

std::filesystem::path settings_file_path(const char* name) {
  if (auto product = core::product_dir()) return *product / "data" / name;
  // The error_code form keeps current_path from throwing when the working folder cannot be read.
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  if (!ec && !cwd.empty()) return cwd / name;
  return name;
}

std::filesystem::path web_auto_start_path() { return settings_file_path(kWebAutoStartFile); }
std::filesystem::path mobile_auto_start_path() { return settings_file_path(kMobileAutoStartFile); }
std::filesystem::path mobile_token_path() { return settings_file_path(kMobileTokenFile); }

WebServerValues parse_web_auto_start(std::string_view content) {
  WebServerValues values;
  const auto parts = split_colons(core::trim(content));
  // Without a colon the defaults stand, even for a lone "true". "true:8080" gives auto start on
  // port 8080 with control off, and "true:abc:true" falls back to port 80 but keeps both flags.
  if (parts.size() < 2) return values;
  values.auto_start = parts[0] == "true";
  values.port = core::parse_u16(parts[1]).value_or(kDefaultWebPort);
  values.allow_control = parts.size() >= 3 && parts[2] == "true";
  return values;
}

std::string format_web_auto_start(const WebServerValues& values) {
  return std::string(values.auto_start ? "true" : "false") + ":" + std::to_string(values.port) + ":" +
         (values.allow_control ? "true" : "false");
}

Status write_settings_file(const std::filesystem::path& path, std::string_view content) {
  return core::write_file_atomically(path, content, core::kPrivateFileMode);
}

WebServerValues load_web_auto_start() {
  auto text = core::read_file_text(web_auto_start_path());
  if (!text) return {};
  return parse_web_auto_start(*text);
}

Status save_web_auto_start(const WebServerValues& values) {
  return write_settings_file(web_auto_start_path(), format_web_auto_start(values));
}

bool load_mobile_auto_start() {
  auto text = core::read_file_text(mobile_auto_start_path());
  // A missing or unreadable file counts as off, as does any text other than "true" after trimming.
  return text && core::trim(*text) == "true";
}

Status save_mobile_auto_start(bool on) { return write_settings_file(mobile_auto_start_path(), on ? "true" : "false"); }

std::string generate_mobile_token() {
  // sodium_init answers 1 when the library is already initialised, so only a negative result is a
  // failure and repeated calls are fine.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The length macro counts the closing NUL: 32 bytes need 43 characters plus 1, so the buffer
  // holds 44. The resize below drops the NUL, and the three-character prefix brings the token to
  // 46.
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), bytes.data(), bytes.size(), variant);
  encoded.resize(std::char_traits<char>::length(encoded.c_str()));
  // Wipes the raw random bytes from the stack; sodium_memzero is used because a plain memset
  // before the end of a scope may be optimised away.
  sodium_memzero(bytes.data(), bytes.size());
  return kMobileTokenPrefix + encoded;
}

bool is_mobile_token_form(std::string_view text) {
  // At least one character must follow the underscore. Neither the exact prefix nor the full
  // length is demanded, so "ab_x" passes too.
  if (text.size() < 4 || text[2] != '_') return false;
  if (!(text[0] >= 'a' && text[0] <= 'z') || !(text[1] >= 'a' && text[1] <= 'z')) return false;
  for (char c : text.substr(3)) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

Status save_mobile_token(const std::string& token) {
  // Sealing comes first, so when it fails the existing file is left untouched and the token is
  // never written in plain form.
  auto sealed = database::protect_token(token);
  if (!sealed) return make_error("Cannot seal the mobile token: " + sealed.error());
  return write_settings_file(mobile_token_path(), *sealed);
}

std::string load_mobile_token() {
  if (auto text = core::read_file_text(mobile_token_path())) {
    const std::string stored(core::trim(*text));
    // The sealed form is tested before the plain one. Content that yields no usable token falls
    // through to the generation below, which overwrites the file; an empty file does so without a
    // warning.
    if (database::is_sealed_token(stored)) {
      auto clear = database::restore_token(stored);
      if (clear && !core::trim(*clear).empty()) return std::string(core::trim(*clear));
      core::logger(kServerLogTarget)->warn("mobile token file does not open, a new token is made: {}",
                                           clear ? "empty" : clear.error());
    } else if (is_mobile_token_form(stored)) {
      // An earlier installation's plain token stays valid; it is stored sealed from now on.
      log_write_failure(save_mobile_token(stored));
      return stored;
    } else if (!stored.empty()) {
      core::logger(kServerLogTarget)->warn("mobile token file is damaged, a new token is made");
    }
  }
  std::string token = generate_mobile_token();
  log_write_failure(save_mobile_token(token));
  return token;
}

void WebServerSettings::load_locked() {
  if (!values_) values_ = load_web_auto_start();
}

WebServerValues WebServerSettings::get() {
  std::lock_guard lock(mutex_);
  load_locked();
  return *values_;
}

Status WebServerSettings::update(const std::function<void(WebServerValues&)>& change, WebServerValues* result) {
  std::lock_guard lock(mutex_);
  load_locked();
  // The callback runs with the lock held, so it must not call back into this object: the mutex is
  // not recursive.
  change(*values_);
  // Copied before the save, so the caller gets the new values even when the write fails.
  if (result) *result = *values_;
  Status saved = save_web_auto_start(*values_);
  log_write_failure(saved);
  return saved;
}

void MobileServerSettings::load_locked() {
  if (values_) return;
  MobileServerValues v;
  v.auto_start = load_mobile_auto_start();
  v.token = load_mobile_token();
  // Set only after both loads are done, so an exception while making a token leaves the cache
  // empty and the next call tries again.
  values_ = std::move(v);
}

MobileServerValues MobileServerSettings::get() {
  std::lock_guard lock(mutex_);
  load_locked();
  return *values_;
}

Status MobileServerSettings::set_auto_start(bool on) {
  std::lock_guard lock(mutex_);
  load_locked();
  values_->auto_start = on;
  Status saved = save_mobile_auto_start(on);
  log_write_failure(saved);
  return saved;
}

std::string MobileServerSettings::regenerate_token() {
  std::lock_guard lock(mutex_);
  // Needed even though the token is replaced at once: it fills values_, which is dereferenced
  // below, and brings in the saved auto start flag.
  load_locked();
  values_->token = generate_mobile_token();
  log_write_failure(save_mobile_token(values_->token));
  return values_->token;
}

bool MobileServerSettings::token_matches(std::string_view candidate) {
  std::lock_guard lock(mutex_);
  load_locked();
  const std::string& token = values_->token;
  // sodium_memcmp takes one length for both buffers, so unequal sizes must be sorted out before it
  // is called.
  if (candidate.size() != token.size()) {
    // Same work as a full comparison, so the time says nothing about the token.
    volatile int spent = sodium_memcmp(token.data(), token.data(), token.size());
    (void)spent;
    return false;
  }
  // Comparing zero bytes counts as equal, so without the first test an empty candidate would match
  // an empty token.
  return !token.empty() && sodium_memcmp(candidate.data(), token.data(), token.size()) == 0;
}

}  // namespace tavrix::server
