/*
 * Builds a peer's heartbeat address and asks it once, blocking the caller until an answer, an
 * error or the timeout. Transport errors and statuses outside 200 to 299 both come back as false;
 * only the former are logged here, at debug level.
 */
#include "engines/redundancy/heartbeat.h"

#include <mutex>

#include <curl/curl.h>

#include "core/logging.h"
#include "engines/log_target.h"
#include "http/curl_easy.h"

namespace tavrix::engines::redundancy {
namespace {

// Claims the whole chunk as consumed; a smaller count would make libcurl abort the transfer with a
// write error.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

std::string heartbeat_url(std::string_view peer_url) {
  while (!peer_url.empty() && peer_url.back() == '/') peer_url.remove_suffix(1);
  return std::string(peer_url) + kHeartbeatPath;
}

bool peer_alive(const std::string& url, std::chrono::milliseconds timeout) {
  static std::once_flag once;
  // Global setup runs once per process, before the first handle made here.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = http::new_curl_easy();
  if (curl == nullptr) return false;
  const long bound = static_cast<long>(timeout.count());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for timeouts, which matters because this runs on a monitor
  // thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Covers the whole transfer, connecting included. libcurl reads 0 as no limit, so the timeout
  // must be positive.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, bound);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, bound);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // The peer address is configuration text: only HTTP(S) may be asked, never a file or other scheme.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // the pair talks directly on the plant network
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) core::logger(kEnginesLogTarget)->debug("heartbeat {}: {}", url, curl_easy_strerror(rc));
  return rc == CURLE_OK && status >= 200 && status <= 299;
}

}  // namespace tavrix::engines::redundancy
