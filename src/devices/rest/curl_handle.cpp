/*
 * Wraps a libcurl easy handle whose lifetime is that of its CurlHandle. The constructor only
 * creates the handle; the shared request settings come from reset(), which also drops what an
 * earlier request had set.
 */
#include "devices/rest/curl_handle.h"

#include <mutex>

#include <curl/curl.h>

#include "http/curl_easy.h"

namespace tavrix::devices::rest {

CurlHandle::CurlHandle() {
  static std::once_flag once;
  // Global initialisation must come before the first handle; call_once keeps threads that build
  // handles at the same time from running it twice.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  curl_ = http::new_curl_easy();
}

CurlHandle::~CurlHandle() {
  if (curl_ != nullptr) curl_easy_cleanup(curl_);
}

void CurlHandle::reset() {
  if (curl_ == nullptr) return;
  http::reset_curl_easy(curl_);
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  // Only web protocols: a configured URL must not make the engine read files or other services.
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
}

std::string curl_error_text(int code, const char* buffer) {
  if (buffer != nullptr && buffer[0] != '\0') {
    std::string text(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  return curl_easy_strerror(static_cast<CURLcode>(code));
}

}  // namespace tavrix::devices::rest
