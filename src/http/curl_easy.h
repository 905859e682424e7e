// libcurl handles for every outbound HTTP call. libcurl opens its sockets without close-on-exec,
// so a program started during a transfer (a web helper of the windows, a launched program)
// would keep the connection; these handles open theirs with the flag set.
#pragma once

#include <curl/curl.h>

namespace tavrix::http {

// nullptr when libcurl cannot make one.
CURL* new_curl_easy();
// curl_easy_reset, keeping the close-on-exec sockets.
void reset_curl_easy(CURL* curl);

}  // namespace tavrix::http
