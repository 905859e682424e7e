#include "http/loopback_client.h"

#include <mutex>

#include <curl/curl.h>

#include "http/curl_easy.h"

namespace tavrix::http {
namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

LoopbackClient::LoopbackClient(std::string base_url, std::chrono::milliseconds connect_timeout,
                               std::chrono::milliseconds request_timeout)
    : base_url_(std::move(base_url)), connect_timeout_(connect_timeout), request_timeout_(request_timeout) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  curl_ = new_curl_easy();
}

LoopbackClient::~LoopbackClient() {
  if (curl_ != nullptr) curl_easy_cleanup(curl_);
}

Result<HttpReply> LoopbackClient::get(const std::string& path) { return perform(path, nullptr); }

Result<HttpReply> LoopbackClient::post_json(const std::string& path, const std::string& body) {
  return perform(path, &body);
}

Result<HttpReply> LoopbackClient::perform(const std::string& path, const std::string* body) {
  if (curl_ == nullptr) return make_error("HTTP client could not be created");
  reset_curl_easy(curl_);
  HttpReply reply;
  const std::string url = base_url_ + path;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout_.count()));
  curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(request_timeout_.count()));
  curl_easy_setopt(curl_, CURLOPT_PROXY, "");  // the loopback API never goes through a proxy
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply.body);
  curl_slist* headers = nullptr;
  if (body != nullptr) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
  }
  const CURLcode rc = curl_easy_perform(curl_);
  if (headers != nullptr) curl_slist_free_all(headers);
  if (rc != CURLE_OK) {
    std::string why = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(rc));
    return make_error(why);
  }
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

}  // namespace tavrix::http
