/*
 * Makes and resets libcurl handles whose sockets come from a callback that sets close-on-exec at
 * creation.
 */
#include "http/curl_easy.h"

#include <sys/socket.h>

#include <curl/curl.h>

namespace tavrix::http {
namespace {

curl_socket_t open_cloexec_socket(void*, curlsocktype, curl_sockaddr* address) {
  const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  return fd < 0 ? CURL_SOCKET_BAD : fd;
}

void use_cloexec_sockets(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &open_cloexec_socket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, nullptr);
}

}  // namespace

CURL* new_curl_easy() {
  CURL* curl = curl_easy_init();
  if (curl != nullptr) use_cloexec_sockets(curl);
  return curl;
}

void reset_curl_easy(CURL* curl) {
  curl_easy_reset(curl);
  // The reset clears all options, the socket callback among them, so it must be installed again
  // afterwards.
  use_cloexec_sockets(curl);
}

}  // namespace tavrix::http
