/*
 * Runs blocking HTTP requests on one reusable libcurl handle. A request starts with prepare, which
 * resets the handle; headers and body handling are added next, and perform then sends it. The
 * handle keeps raw pointers to the header list, the error buffer and the caller's body and output
 * string, so these must stay alive through perform. When no handle could be created, the setup
 * calls do nothing and perform returns an error.
 */
#include "http/outbound_client.h"

#include <mutex>

#include <curl/curl.h>

#include "http/curl_easy.h"

namespace tavrix::http {
namespace {

// The header declares the error buffer as 256 bytes without including curl; a libcurl needing more
// room must fail the build, not write past it.
static_assert(CURL_ERROR_SIZE <= 256);

// The chunk has no terminating zero, so its length is size * count. Returning any other number
// makes libcurl abort the transfer with a write error.
std::size_t append_to_string(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Claims the whole chunk as handled, so the transfer goes on; without a callback libcurl would
// write the body to stdout.
std::size_t drop(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

OutboundClient::OutboundClient() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  curl_ = new_curl_easy();
}

OutboundClient::~OutboundClient() {
  if (headers_ != nullptr) curl_slist_free_all(headers_);
  if (curl_ != nullptr) curl_easy_cleanup(curl_);
}

void OutboundClient::prepare(const std::string& url, const OutboundOptions& options) {
  if (curl_ == nullptr) return;
  reset_curl_easy(curl_);
  if (headers_ != nullptr) curl_slist_free_all(headers_);
  headers_ = nullptr;
  last_code_ = CURLE_OK;
  // error_text prefers this buffer to the code, so text left from an earlier failure would hide
  // the new reason.
  error_[0] = '\0';
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  // An address is configuration text: it must not make us read files or talk to other services.
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, options.protocols);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
  if (options.max_redirects > 0) {
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, options.protocols);
  } else {
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
  }
  if (options.direct) curl_easy_setopt(curl_, CURLOPT_PROXY, "");
  if (options.ca_file != nullptr) curl_easy_setopt(curl_, CURLOPT_CAINFO, options.ca_file);
}

void OutboundClient::add_header(const std::string& line) {
  if (curl_ == nullptr) return;
  headers_ = curl_slist_append(headers_, line.c_str());
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
}

void OutboundClient::set_post_body(std::string_view body) {
  if (curl_ == nullptr) return;
  curl_easy_setopt(curl_, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, and the explicit size lets the view hold zero
  // bytes or lack a terminator.
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
}

void OutboundClient::collect_body(std::string& out) {
  if (curl_ == nullptr) return;
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, append_to_string);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &out);
}

void OutboundClient::discard_body() {
  if (curl_ == nullptr) return;
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, drop);
}

Result<long> OutboundClient::perform() {
  if (curl_ == nullptr) return make_error("HTTP client could not be created");
  last_code_ = curl_easy_perform(curl_);
  if (last_code_ != CURLE_OK) return make_error(error_text());
  return status();
}

long OutboundClient::status() const {
  long status = 0;
  // After a failure this can still be a real status, such as 200 when the body broke off midway.
  if (curl_ != nullptr) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::string OutboundClient::error_text() const {
  if (error_[0] != '\0') {
    std::string text(error_);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  return curl_easy_strerror(static_cast<CURLcode>(last_code_));
}

}  // namespace tavrix::http
